/*
 * Builds a folder tree and checks readDocumentImage against one open document. The tree holds
 * images, a non-image whose name says PNG, plain text, a secret folder and symbolic links. A file
 * is served with its MIME type only when its bytes match an image type and it lies below the open
 * document's folder once links are resolved. Everything else is refused: relative paths, paths
 * with dot segments, links leading out, and any call with no document open.
 */
#include "scrivlet/core/document_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;

// Sixteen bytes with embedded NULs, so the length is given explicitly. The reader must accept them
// as a PNG.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

TEST(DocumentImage, ServesImagesBelowAnOpenDocumentsFolderOnly) {
    TempFolder root;
    root.write("docs/notes.md", "# Notes");
    root.write("docs/img/a.png", kPng);
    root.write("docs/img/photo.jpg", "\xff\xd8\xff\xe0 jfif");
    root.write("docs/img/fake.png", "<svg onload=alert(1)>");
    root.write("docs/readme.txt", "text");
    root.write("secret/key.png", kPng);
    fs::create_symlink(root / "secret/key.png", root / "docs/img/out.png");
    fs::create_symlink(root / "secret", root / "docs/escape");
    fs::create_symlink(root / "docs/img/a.png", root / "docs/inside.png");
    // Only this document is open, so docs is the one folder that images may come from.
    const std::vector<std::string> open{root / "docs/notes.md"};

    const std::pair<std::string, const char*> served[] = {
        {root / "docs/img/a.png", "image/png"},
        {root / "docs/img/photo.jpg", "image/jpeg"},
        {root / "docs/inside.png", "image/png"},
    };
    for (const auto& [path, type] : served) {
        Result<DocumentImage> image = readDocumentImage(path, open);
        ASSERT_TRUE(image) << path << ": " << image.error().message;
        EXPECT_EQ(image.value().mimeType, type);
    }
    // The bytes come back whole: 16 in, 16 out.
    EXPECT_EQ(readDocumentImage(root / "docs/img/a.png", open).value().bytes.size(), kPng.size());

    const std::string refused[] = {
        root / "docs/img/fake.png",  // not an image by its bytes
        root / "docs/readme.txt",
        root / "docs/img",  // a folder
        root / "docs/img/missing.png",
        root / "secret/key.png",          // outside every open document's folder
        root / "docs/img/out.png",        // a link that leads out
        root / "docs/escape/key.png",     // a linked folder that leads out
        root / "docs/../secret/key.png",  // dot segments
        root / "docs/./img/a.png",
        "docs/img/a.png",  // relative
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(readDocumentImage(path, open)) << path;
    }
    EXPECT_FALSE(readDocumentImage(root / "docs/img/a.png", {})) << "no document open";
    // A path refused for lying outside the allowed folder is named in full in the message.
    EXPECT_EQ(readDocumentImage(root / "secret/key.png", open).error().message,
              "forbidden path: " + root / "secret/key.png");
}

}  // namespace
}  // namespace scrivlet
