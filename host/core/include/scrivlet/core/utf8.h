#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

}  // namespace scrivlet
