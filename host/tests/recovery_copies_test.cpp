/*
 * Tests the helpers that keep a tab's text as a recovery copy in a folder, read the copies back
 * and drop them by id. keepRecoveryCopy creates the folder with owner-only permissions.
 * readRecoveryCopies skips malformed or inconsistent files without removing them, and gives an
 * empty list for a missing folder. dropRecoveryCopy also succeeds when the copy is already gone.
 * Ids containing a path separator are refused both when keeping and when dropping.
 */
#include "scrivlet/core/recovery_copies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace scrivlet {
namespace {

TEST(RecoveryCopies, KeepReadAndDropRoundTrip) {
    TempFolder temp;
    const std::string folder = temp / "recovery";
    const RecoveryCopy untitled{
        .id = "tab-2", .path = "", .name = "Sin título", .text = "á\n\"x\""};
    const RecoveryCopy named{.id = "tab-1", .path = "/d/n.md", .name = "n.md", .text = ""};
    ASSERT_TRUE(keepRecoveryCopy(folder, untitled));
    ASSERT_TRUE(keepRecoveryCopy(folder, named));
    // 0700 means only the owner may read, write or enter the folder.
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::vector<RecoveryCopy> copies = readRecoveryCopies(folder);
    ASSERT_EQ(copies.size(), 2u);
    // tab-1 was kept second yet reads back first.
    EXPECT_EQ(copies[0].id, "tab-1");
    EXPECT_EQ(copies[0].path, "/d/n.md");
    EXPECT_EQ(copies[1].name, "Sin título");
    EXPECT_EQ(copies[1].text, "á\n\"x\"");

    ASSERT_TRUE(dropRecoveryCopy(folder, "tab-1"));
    ASSERT_TRUE(dropRecoveryCopy(folder, "tab-1"));  // already gone
    ASSERT_EQ(readRecoveryCopies(folder).size(), 1u);
    // An id with ../ is refused instead of reaching outside the folder.
    EXPECT_FALSE(dropRecoveryCopy(folder, "../tab-2"));
    EXPECT_FALSE(keepRecoveryCopy(folder, {.id = "a/b", .path = "", .name = "", .text = ""}));
}

TEST(RecoveryCopies, SkipsMalformedFilesAndLeavesThemAlone) {
    TempFolder temp;
    // Each file breaks one rule: truncated JSON, a missing text field, an id that differs from the
    // file name, a relative path, an id with a space and "!", or a name that does not end in
    // .json. Only good.json should load.
    const std::vector<std::pair<std::string, std::string>> files{
        {"broken.json", "{\"id\":"},
        {"noText.json", R"({"id":"noText","path":"","name":"a"})"},
        {"renamed.json", R"({"id":"other","path":"","name":"a","text":"x"})"},
        {"relative.json", R"({"id":"relative","path":"a.md","name":"a","text":"x"})"},
        {"bad id!.json", R"({"id":"bad id!","path":"","name":"a","text":"x"})"},
        {"notes.txt", "x"},
        {"good.json", R"({"id":"good","path":"","name":"a","text":"kept"})"},
    };
    for (const auto& [name, content] : files) {
        temp.write(name, content);
    }
    std::vector<RecoveryCopy> copies = readRecoveryCopies(temp.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].text, "kept");
    // The broken file is still there, byte for byte.
    EXPECT_EQ(TempFolder::read(temp / "broken.json"), "{\"id\":");
    EXPECT_TRUE(readRecoveryCopies(temp / "missing").empty());
}

TEST(RecoveryCopies, ReadsAtMostTheLimit) {
    TempFolder temp;
    // Writes three more copies than the read limit, so the read must stop at kMaxRecoveryCopies.
    for (std::size_t i = 0; i < kMaxRecoveryCopies + 3; ++i) {
        std::string id = std::to_string(1000 + i);
        ASSERT_TRUE(keepRecoveryCopy(temp.path(),
                                     {.id = id.append("t"), .path = "", .name = "a", .text = "x"}));
    }
    EXPECT_EQ(readRecoveryCopies(temp.path()).size(), kMaxRecoveryCopies);
}

}  // namespace
}  // namespace scrivlet
