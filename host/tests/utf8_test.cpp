#include "scrivlet/core/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scrivlet {
namespace {

std::string decode(std::string_view bytes) {
    DocumentTextDecoder decoder;
    decoder.decodeMore(bytes, true);
    return decoder.finish(std::string(bytes));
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

// Bytes given a few at a time give the text they give at once, whatever the cuts.
TEST(DocumentTextDecoder, DecodesBytesAsTheyComeAsAllAtOnce) {
    const std::string inputs[] = {
        "\xEF\xBB\xBF# Title \xC3\xA9",
        "\xEF\xBB",  // the beginning of a byte-order mark only
        "ab\xEF\xBB\xBF",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!",
        "a\xFF"
        "b\xE2\x82"
        "x\xF0\x9F\x98",
        "\xE0\x80\xE2\xC3\xA9\xF4\x90\x80\x80\xED\xA0\x80z",
        "\xC0\xAF\x80\x80\xF0",
    };
    for (const std::string& input : inputs) {
        const std::string whole = decode(input);
        for (std::size_t step = 1; step <= input.size(); ++step) {
            DocumentTextDecoder decoder;
            std::string seen;
            for (std::size_t read = 0; read < input.size();) {
                read = std::min(input.size(), read + step);
                const std::string_view text = decoder.decodeMore(
                    std::string_view(input).substr(0, read), read == input.size());
                // Whole characters only: each part is valid on its own.
                EXPECT_EQ(toValidUtf8(text), text) << testing::PrintToString(input);
                seen += text;
            }
            EXPECT_EQ(seen, whole) << testing::PrintToString(input) << " by " << step;
            EXPECT_EQ(decoder.finish(std::string(input)), whole)
                << testing::PrintToString(input) << " by " << step;
        }
    }
}

}  // namespace
}  // namespace scrivlet
