#include "scrivlet/core/posted_texts.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

TEST(PostedTexts, IdsOfRequestPaths) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"/.bridge-text/0b6f1c3e-8d2a-4f57-9e1b-2c4d6a8b0e13",
         "0b6f1c3e-8d2a-4f57-9e1b-2c4d6a8b0e13"},
        {"/.bridge-text/abcdefghijklmnop", "abcdefghijklmnop"},
        {"/.bridge-text/short", std::nullopt},
        {"/.bridge-text/../../etc/passwd-xxxxxxxx", std::nullopt},
        {"/.bridge-text/abcdefghijklmnop?x=1", std::nullopt},
        {"/.bridge-text/" + std::string(65, 'a'), std::nullopt},
        {"/.bridge-text/", std::nullopt},
        {"/index.html", std::nullopt},
    };
    for (const auto& [path, id] : cases) {
        EXPECT_EQ(postedTextIdOf(path), id) << path;
    }
}

TEST(PostedTexts, EachTextIsGivenOutOnce) {
    PostedTexts texts;
    texts.put("aaaaaaaaaaaaaaaa", "first");
    texts.put("bbbbbbbbbbbbbbbb", "second");
    EXPECT_EQ(texts.take("bbbbbbbbbbbbbbbb"), "second");
    EXPECT_EQ(texts.take("bbbbbbbbbbbbbbbb"), std::nullopt);
    EXPECT_EQ(texts.take("aaaaaaaaaaaaaaaa"), "first");
    EXPECT_EQ(texts.take("cccccccccccccccc"), std::nullopt);
}

TEST(PostedTexts, APostUnderTheSameIdReplacesTheText) {
    PostedTexts texts;
    texts.put("aaaaaaaaaaaaaaaa", "old");
    texts.put("aaaaaaaaaaaaaaaa", "new");
    EXPECT_EQ(texts.take("aaaaaaaaaaaaaaaa"), "new");
    EXPECT_EQ(texts.take("aaaaaaaaaaaaaaaa"), std::nullopt);
}

TEST(PostedTexts, TextsNobodyNamesDoNotPileUp) {
    PostedTexts texts;
    for (std::size_t i = 0; i <= PostedTexts::kMaxKept; ++i) {
        texts.put(std::string(16, static_cast<char>('a' + i)), std::to_string(i));
    }
    EXPECT_EQ(texts.take(std::string(16, 'a')), std::nullopt);  // the oldest went
    EXPECT_EQ(texts.take(std::string(16, 'b')), "1");
    EXPECT_EQ(texts.take(std::string(16, static_cast<char>('a' + PostedTexts::kMaxKept))),
              std::to_string(PostedTexts::kMaxKept));
}

}  // namespace
}  // namespace scrivlet
