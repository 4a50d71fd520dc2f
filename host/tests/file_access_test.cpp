/*
 * Tests reading documents as text and replacing files atomically, using real files in a temporary
 * folder. readDocumentText returns the decoded text and a stamp that stampOf must reproduce. It
 * can hand the text out in growing parts as it reads. It refuses folders, missing files, binary
 * content and oversized files with a fixed message prefix. writeFileAtomically is checked for
 * exact content, for kept or default permissions and for following link chains. After an injected
 * write failure it must leave the old content and no temporary file. It must also refuse read-only
 * files, folders and missing parent folders.
 */
#include "scrivlet/core/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "scrivlet/core/utf8.h"
#include "temp_folder.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;

// Views the string's bytes without copying, as the span writeFileAtomically takes; the view is
// valid only while the string lives.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Keeps only the permission and special bits, the low twelve, so file-type bits stay out of
// comparisons with values like 0640.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Counts a folder's direct entries; used to show that no temporary file remains.
std::size_t entriesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(ReadDocumentText, ReadsTextAndItsStamp) {
    TempFolder folder;
    // Ten bytes on disk: a three-byte byte-order mark, "# Hi\r\n" and one invalid byte. The mark
    // is dropped, CR LF is kept, and the invalid byte becomes the three-byte replacement sequence.
    // The stamp's size still counts the 10 bytes on disk.
    const std::string file = folder.write("notes.md", "\xEF\xBB\xBF# Hi\r\n\xFF");
    Result<DocumentText> read = readDocumentText(file);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read.value().text, "# Hi\r\n\xEF\xBF\xBD");
    EXPECT_EQ(read.value().stamp.size, 10);
    EXPECT_EQ(stampOf(file), read.value().stamp);
}

TEST(ReadDocumentText, HandsTheTextOnInPartsAsItIsRead) {
    TempFolder folder;
    // A few parts long, with characters of three bytes cut by the ends of the reads.
    std::string bytes = "\xEF\xBB\xBF";
    // Every seventh character takes three bytes, so fixed-size reads will end inside some of them.
    // A million characters hold 142,858 of these, about 1.29 MB in all.
    for (int i = 0; i < 1'000'000; ++i) {
        bytes += i % 7 == 0 ? "\xE2\x82\xAC" : "a";
    }
    bytes += "\xFF";
    const std::string file = folder.write("long.md", bytes);
    std::vector<std::string> parts;
    Result<DocumentText> read =
        readDocumentText(file, [&](std::string_view part) { parts.emplace_back(part); });
    ASSERT_TRUE(read) << read.error().message;
    // Short at first, so that the page starts on the text at once, then longer.
    ASSERT_GE(parts.size(), 4u);
    EXPECT_LE(parts[0].size(), 64u * 1024);
    EXPECT_LT(parts[0].size(), parts[1].size());
    EXPECT_LT(parts[1].size(), parts[2].size());
    EXPECT_LT(parts[2].size(), parts[3].size());
    std::string joined;
    for (const std::string& part : parts) {
        // Each part must be valid UTF-8 on its own, so a multi-byte character is never split
        // between two parts.
        EXPECT_EQ(toValidUtf8(part), part);
        joined += part;
    }
    EXPECT_EQ(joined, read.value().text);
    // The expected text drops the three leading bytes and the final invalid byte, then adds the
    // replacement sequence in place of the latter.
    EXPECT_EQ(read.value().text, bytes.substr(3, bytes.size() - 4) + "\xEF\xBF\xBD");
}

TEST(ReadDocumentText, RefusesWhatIsNoTextDocument) {
    TempFolder folder;
    fs::create_directory(folder / "folder.md");
    std::string binary = "PK\x03\x04";
    binary += std::string(1, '\0');
    folder.write("binary.md", binary);
    // Text for its first megabyte, then a NUL byte: opening it would have cut it there.
    folder.write("late-nul.md", std::string(1 << 20, 'a') + std::string(1, '\0') + "tail");
    {
        std::ofstream big(folder / "big.md", std::ios::binary);
        // Seeking to kMaxDocumentBytes and writing one byte makes the file one byte over the limit
        // without writing everything before it.
        big.seekp(kMaxDocumentBytes);
        big.put('x');
    }
    const std::pair<std::string, std::string> refused[] = {
        {folder / "folder.md", "Is a directory"},
        {folder / "missing.md", "No such file or directory"},
        {folder / "binary.md", "binary data"},
        {folder / "late-nul.md", "binary data"},
        {folder / "big.md", "larger than 64 MB"},
    };
    for (const auto& [path, reason] : refused) {
        Result<DocumentText> read = readDocumentText(path);
        ASSERT_FALSE(read) << path;
        // rfind at position 0 acts as a starts-with test: the message must begin with the
        // open-failure prefix, and the reason may appear anywhere after it.
        EXPECT_EQ(
            read.error().message.rfind("failed to open file at path: " + path + " with error: ", 0),
            0u)
            << read.error().message;
        EXPECT_NE(read.error().message.find(reason), std::string::npos) << read.error().message;
    }
    // A missing file yields no stamp at all, rather than an empty one.
    EXPECT_EQ(stampOf(folder / "missing.md"), std::nullopt);
}

TEST(WriteFileAtomically, WritesExactBytesAndKeepsPermissions) {
    TempFolder folder;
    const std::string file = folder.write("plan.md", "old");
    ::chmod(file.c_str(), 0640);
    // Replacing the content must keep mode 0640 and return the same stamp that stampOf reads
    // afterwards.
    Result<FileStamp> written = writeFileAtomically(file, bytesOf("new\ntext"));
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(TempFolder::read(file), "new\ntext");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(written.value(), stampOf(file));
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "no temporary file left behind";

    const std::string created = folder / "created.md";
    ASSERT_TRUE(writeFileAtomically(created, bytesOf("")));
    EXPECT_EQ(TempFolder::read(created), "");
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A new file
    // gets 0666 minus the mask; for example, a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(created), 0666u & ~mask);
}

TEST(WriteFileAtomically, FollowsSymbolicLinksAndReplacesTheirTarget) {
    TempFolder folder;
    const std::string target = folder.write("real/doc.md", "old");
    // The link's relative target resolves against the link's own folder, and chain.md points at
    // link.md, so the write follows two hops.
    fs::create_symlink("real/doc.md", folder / "link.md");
    fs::create_symlink(folder / "link.md", folder / "chain.md");
    ASSERT_TRUE(writeFileAtomically(folder / "chain.md", bytesOf("through the chain")));
    // Both links must still be links; only the regular file at the end of the chain is replaced.
    EXPECT_TRUE(fs::is_symlink(folder / "link.md"));
    EXPECT_TRUE(fs::is_symlink(folder / "chain.md"));
    EXPECT_EQ(TempFolder::read(target), "through the chain");
    // A dangling link gets its target created.
    fs::create_symlink("real/new.md", folder / "dangling.md");
    ASSERT_TRUE(writeFileAtomically(folder / "dangling.md", bytesOf("made")));
    EXPECT_EQ(TempFolder::read(folder / "real/new.md"), "made");
}

TEST(WriteFileAtomically, AFailureMidWriteLeavesTheOldContent) {
    TempFolder folder;
    const std::string file = folder.write("plan.md", "the old content");
    // The injected fault stops the write after 4 bytes and reports no space left, so the longer
    // new content never reaches the file.
    const WriteFault fault{.failAfterBytes = 4};
    Result<FileStamp> written =
        writeFileAtomically(file, bytesOf("the new, longer content"), &fault);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message,
              "failed to write file at path: " + file + " with error: No space left on device");
    EXPECT_EQ(TempFolder::read(file), "the old content");
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "the temporary file is removed";
}

TEST(WriteFileAtomically, RefusesWhatCannotBeReplaced) {
    TempFolder folder;
    const std::string readOnly = folder.write("locked.md", "keep");
    ::chmod(readOnly.c_str(), 0444);
    fs::create_directory(folder / "folder.md");
    const std::pair<std::string, std::string> refused[] = {
        {readOnly, "Permission denied"},
        {folder / "folder.md", "Is a directory"},
        {folder / "no-such-folder/x.md", "No such file or directory"},
    };
    for (const auto& [path, reason] : refused) {
        Result<FileStamp> written = writeFileAtomically(path, bytesOf("x"));
        ASSERT_FALSE(written) << path;
        EXPECT_EQ(written.error().message,
                  "failed to open file at path: " + path + " with error: " + reason);
    }
    EXPECT_EQ(TempFolder::read(readOnly), "keep");
    // Only the two prepared entries remain, so none of the refused writes left a temporary file.
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

}  // namespace
}  // namespace scrivlet
