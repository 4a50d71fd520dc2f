/*
 * Tests how request paths of the form /.bridge-text/<id>/<index>/<count> are split into PostedPart
 * values, and the PostedTexts store that assembles a text from its parts. Parts are put under an
 * id in any order. take hands out the joined parts once, or nothing when a part is missing or the
 * id is unknown. The constructor argument limits the bytes one text may hold. kMaxKept limits how
 * many texts are kept before the oldest is evicted.
 */
#include "scrivlet/core/posted_texts.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

// Sixteen-character ids, a length the path parser accepts, as the abcdefghijklmnop rows show.
const std::string kA(16, 'a');
const std::string kB(16, 'b');

PostedPart part(const std::string& id, std::size_t index, std::size_t count) {
    return PostedPart{.id = id, .index = index, .count = count};
}

TEST(PostedTexts, PartsOfRequestPaths) {
    const std::string uuid = "0b6f1c3e-8d2a-4f57-9e1b-2c4d6a8b0e13";
    // The rows show the rules. Index must be below count. Count runs from 1 to 1024. Numbers take
    // no leading zero or sign. Exactly two numeric segments follow the id. Ids with slashes, or of
    // 5 or 65 characters, are refused.
    const std::pair<std::string, std::optional<PostedPart>> cases[] = {
        {"/.bridge-text/" + uuid + "/0/1", part(uuid, 0, 1)},
        {"/.bridge-text/abcdefghijklmnop/19/20", part("abcdefghijklmnop", 19, 20)},
        {"/.bridge-text/abcdefghijklmnop/0/1024", part("abcdefghijklmnop", 0, 1024)},
        {"/.bridge-text/abcdefghijklmnop/0/1025", std::nullopt},  // too many parts
        {"/.bridge-text/abcdefghijklmnop/20/20", std::nullopt},   // past the last part
        {"/.bridge-text/abcdefghijklmnop/0/0", std::nullopt},
        {"/.bridge-text/abcdefghijklmnop/01/2", std::nullopt},
        {"/.bridge-text/abcdefghijklmnop/-1/2", std::nullopt},
        {"/.bridge-text/abcdefghijklmnop/1/2/3", std::nullopt},
        {"/.bridge-text/abcdefghijklmnop/1/x", std::nullopt},
        {"/.bridge-text/abcdefghijklmnop", std::nullopt},
        {"/.bridge-text/short/0/1", std::nullopt},
        {"/.bridge-text/../../etc/passwd-xxxxxxxx/0/1", std::nullopt},
        {"/.bridge-text/" + std::string(65, 'a') + "/0/1", std::nullopt},
        {"/.bridge-text/", std::nullopt},
        {"/index.html", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(postedPartOf(path), expected) << path;
    }
}

TEST(PostedTexts, EachTextIsGivenOutOnceWithItsPartsInOrder) {
    // 1000 bytes per text, far above anything put here.
    PostedTexts texts(1000);
    ASSERT_TRUE(texts.put(part(kA, 0, 1), "first"));
    ASSERT_TRUE(texts.put(part(kB, 2, 3), "!"));
    ASSERT_TRUE(texts.put(part(kB, 0, 3), "sec"));
    ASSERT_TRUE(texts.put(part(kB, 1, 3), "ond"));
    EXPECT_EQ(texts.take(kB), "second!");
    // take removes the text, so a second take of the same id finds nothing.
    EXPECT_EQ(texts.take(kB), std::nullopt);
    EXPECT_EQ(texts.take(kA), "first");
    EXPECT_EQ(texts.take(std::string(16, 'c')), std::nullopt);
}

TEST(PostedTexts, ATextWithAPartMissingIsLost) {
    PostedTexts texts(1000);
    ASSERT_TRUE(texts.put(part(kA, 0, 3), "a"));
    ASSERT_TRUE(texts.put(part(kA, 2, 3), "c"));
    // Taking an incomplete text discards it. The late part then starts a fresh text whose other
    // parts never arrive.
    EXPECT_EQ(texts.take(kA), std::nullopt);
    // Asked for once, it is gone even if the part comes later.
    ASSERT_TRUE(texts.put(part(kA, 1, 3), "b"));
    EXPECT_EQ(texts.take(kA), std::nullopt);
}

TEST(PostedTexts, APostUnderTheSameIdReplacesWhatItNames) {
    PostedTexts texts(1000);
    ASSERT_TRUE(texts.put(part(kA, 0, 1), "old"));
    ASSERT_TRUE(texts.put(part(kA, 0, 1), "new"));
    EXPECT_EQ(texts.take(kA), "new");

    ASSERT_TRUE(texts.put(part(kA, 0, 2), "ab"));
    ASSERT_TRUE(texts.put(part(kA, 1, 2), "cd"));
    // The two parts of the count-2 text are dropped, not joined with the new one.
    ASSERT_TRUE(texts.put(part(kA, 0, 1), "whole"));  // another count: a new text
    EXPECT_EQ(texts.take(kA), "whole");
}

TEST(PostedTexts, ATextLargerThanTheLimitIsRefusedAndDropped) {
    PostedTexts texts(10);
    ASSERT_TRUE(texts.put(part(kA, 0, 2), "12345"));
    // 5 + 6 = 11 bytes is over the limit of 10, so the put fails and the whole text goes, not just
    // this part.
    EXPECT_FALSE(texts.put(part(kA, 1, 2), "678901"));
    EXPECT_EQ(texts.take(kA), std::nullopt);
    // A part posted again in place of another counts once.
    ASSERT_TRUE(texts.put(part(kB, 0, 2), "12345"));
    // The repeated part 0 replaces its 5 bytes instead of adding to them. The total is therefore
    // 5, then exactly 10 with part 1, which is still accepted.
    ASSERT_TRUE(texts.put(part(kB, 0, 2), "12345"));
    ASSERT_TRUE(texts.put(part(kB, 1, 2), "67890"));
    EXPECT_EQ(texts.take(kB), "1234567890");
}

TEST(PostedTexts, TextsNobodyNamesDoNotPileUp) {
    PostedTexts texts(1000);
    // Puts kMaxKept + 1 single-part texts whose ids repeat the letters a, b, c and onwards. That
    // is one more than the store keeps, so the first one is evicted.
    for (std::size_t i = 0; i <= PostedTexts::kMaxKept; ++i) {
        ASSERT_TRUE(
            texts.put(part(std::string(16, static_cast<char>('a' + i)), 0, 1), std::to_string(i)));
    }
    EXPECT_EQ(texts.take(std::string(16, 'a')), std::nullopt);  // the oldest went
    EXPECT_EQ(texts.take(std::string(16, 'b')), "1");
    EXPECT_EQ(texts.take(std::string(16, static_cast<char>('a' + PostedTexts::kMaxKept))),
              std::to_string(PostedTexts::kMaxKept));
}

}  // namespace
}  // namespace scrivlet
