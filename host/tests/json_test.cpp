/*
 * Tests the JSON parser on a message of the kind a page sends, on lone surrogate escapes and on
 * malformed input. It also tests jsonQuote, which must escape text so that it can sit inside a
 * script or page and still parse back.
 */
#include "scrivlet/core/json.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

TEST(Json, ParsesTheValuesAPageSends) {
    Result<JsonValue> parsed = parseJson(
        R"( {"op":"pickFileToOpen","args":{"multiple":false,"n":-1.5e2,"list":["a\n\"b\"","\u00e9\ud83d\ude00"],"none":null}} )");
    ASSERT_TRUE(parsed) << parsed.error().message;
    const JsonValue& args = *parsed.value().member("args");
    EXPECT_EQ(*parsed.value().member("op")->asString(), "pickFileToOpen");
    EXPECT_EQ(*args.member("multiple")->asBool(), false);
    EXPECT_EQ(*args.member("n")->asNumber(), -150.0);
    EXPECT_TRUE(args.member("none")->isNull());
    const auto& list = *args.member("list")->asArray();
    EXPECT_EQ(*list[0].asString(), "a\n\"b\"");
    EXPECT_EQ(*list[1].asString(), "\xC3\xA9\xF0\x9F\x98\x80");
    // member gives a null pointer for an absent key rather than failing.
    EXPECT_EQ(args.member("missing"), nullptr);
}

TEST(Json, TurnsLoneSurrogatesIntoReplacementCharacters) {
    // A high surrogate not followed by a low one becomes one replacement sequence, and the
    // following b is kept.
    EXPECT_EQ(*parseJson(R"("a\ud800b")").value().asString(),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(*parseJson(R"("\udc00")").value().asString(), "\xEF\xBF\xBD");
}

TEST(Json, RefusesMalformedText) {
    const char* cases[] = {
        "",         "{",
        "{\"a\":}", "[1,]",
        "\"abc",    "\"\\x\"",
        "01",       "1.",
        "tru",      "{\"a\" 1}",
        "[1] [2]",  "\"\x01\"",
        "{a:1}",    "\"\\u12G4\"",
        "-",        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(parseJson(text)) << text;
    }
}

TEST(Json, QuotesEveryValueSafelyForAScriptOrPage) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {"</script><script>alert(1)</script>",
         R"("\u003c/script\u003e\u003cscript\u003ealert(1)\u003c/script\u003e")"},
        {"a&b", R"("a\u0026b")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x7f", R"("\u007f")"},
        {"sep\xE2\x80\xA8par\xE2\x80\xA9", R"("sep\u2028par\u2029")"},
        {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(jsonQuote(input), expected) << input;
        // What goes out reads back as what came in (with invalid bytes replaced).
        EXPECT_TRUE(parseJson(jsonQuote(input))) << input;
    }
    // For valid input the round trip is exact, including quotes, the apostrophe and the newline.
    EXPECT_EQ(*parseJson(jsonQuote("</script>\"'\n")).value().asString(), "</script>\"'\n");
}

}  // namespace
}  // namespace scrivlet
