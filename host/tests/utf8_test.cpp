#include "scrivlet/core/utf8.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

std::string decode(std::string_view bytes) {
    return decodeDocumentText({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

#define FFFD "\xEF\xBF\xBD"

TEST(DocumentText, DecodesUtf8AsTheWebEngineDoes) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain # text", "plain # text"},
        {"\xEF\xBB\xBF# Title", "# Title"},              // byte-order mark dropped
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // only the leading one
        {"a\r\nb\rc\n", "a\r\nb\rc\n"},                  // line breaks left for the editor
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" FFFD "b"},  // invalid byte
        {"\xC3", FFFD},  // truncated at the end
        {"\xE2\x82"
         "x",
         FFFD "x"},                                 // truncated sequence: one U+FFFD
        {"\xC0\xAF", FFFD FFFD},                    // overlong: each byte
        {"\xED\xA0\x80", FFFD FFFD FFFD},           // surrogate
        {"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},  // above U+10FFFF
        {"\xF0\x9F\x98", FFFD},                     // truncated four-byte sequence
        {"\x80\x80", FFFD FFFD},                    // lone continuation bytes
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(decode(input), expected) << testing::PrintToString(input);
    }
}

}  // namespace
}  // namespace scrivlet
