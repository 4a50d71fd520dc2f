#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// The bytes as valid UTF-8: every maximal ill-formed subsequence becomes one U+FFFD (the rule web
// engines decode with), so the text reads the same in the host and in the page.
std::string toValidUtf8(std::string_view bytes);
// The same, keeping the buffer when it is valid already: no copy of a large text.
std::string toValidUtf8(std::string&& bytes);

// Decodes a document file's bytes as they are read: UTF-8 with invalid bytes as U+FFFD and a
// leading byte-order mark dropped; line breaks are left as they are (the editor normalises them). A
// character cut by the end of the bytes so far waits for the rest, so the text is the same however
// the bytes come.
class DocumentTextDecoder {
  public:
    // `bytes` are all the bytes read so far, the earlier ones unchanged since the last call, and
    // `complete` says no more will come. Returns the text they add that later bytes cannot change
    // (whole characters, maybe none); the view lasts until the next call.
    std::string_view decodeMore(std::string_view bytes, bool complete);
    // The whole text, once the last call was complete; `bytes` are the ones given to it.
    std::string finish(std::string&& bytes);

  private:
    bool started_ = false;     // whether the byte-order mark was looked for
    std::size_t start_ = 0;    // where the text starts: after a byte-order mark
    std::size_t decoded_ = 0;  // how many of the bytes are decoded
    bool repairing_ = false;   // a byte was ill-formed: the text is repaired_, not the bytes
    std::string repaired_;
};

}  // namespace scrivlet
