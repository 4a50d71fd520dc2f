#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// The bytes as valid UTF-8: every maximal ill-formed subsequence becomes one U+FFFD (the rule web
// engines decode with), so the text reads the same in the host and in the page.
std::string toValidUtf8(std::string_view bytes);
// The same, keeping the buffer when it is valid already: no copy of a large text.
std::string toValidUtf8(std::string&& bytes);

// A document file's text: UTF-8 with invalid bytes as U+FFFD and a leading byte-order mark
// dropped. Line breaks are left as they are; the editor normalises them.
std::string decodeDocumentText(std::span<const std::uint8_t> bytes);
std::string decodeDocumentText(std::string&& bytes);

// Where to cut UTF-8 text into parts of at most `partBytes` bytes without cutting a character
// (a part is longer only when one character is): the end of each part, the last one the text's
// end. An empty text has no parts.
std::vector<std::size_t> utf8PartEnds(std::string_view text, std::size_t partBytes);

}  // namespace scrivlet
