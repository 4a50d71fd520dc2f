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

TEST(Utf8PartEnds, CutsBetweenCharactersOnly) {
    const std::string euro = "\xE2\x82\xAC";       // three bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
    const struct {
        std::string text;
        std::size_t partBytes;
        std::vector<std::size_t> ends;
    } cases[] = {
        {"", 4, {}},
        {"abcdefghij", 4, {4, 8, 10}},
        {"abcd", 4, {4}},
        {"ab" + euro + "cd", 4, {2, 6, 7}},  // the euro sign would straddle the first cut
        {euro + euro, 3, {3, 6}},
        {smile + smile, 5, {4, 8}},
        {smile + "a", 2, {4, 5}},  // a character longer than a part goes whole
        {"a\r\nb", 2, {2, 4}},     // line breaks are text like any other
        {"abc", 0, {1, 2, 3}},
    };
    for (const auto& [text, partBytes, ends] : cases) {
        EXPECT_EQ(utf8PartEnds(text, partBytes), ends)
            << testing::PrintToString(text) << " in parts of " << partBytes;
    }
}

}  // namespace
}  // namespace scrivlet
