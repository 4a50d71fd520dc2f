/*
 * Checks mimeTypeFor on pairs of request path and leading content bytes. A recognised content
 * signature decides the type before the extension does. The extension is matched in any letter
 * case. application/octet-stream is the answer when neither matches. Each row runs as its own
 * parameterised test, with the path added to any failure message.
 */
#include "scrivlet/core/mime_type.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivlet {
namespace {

// Views the string's bytes, embedded NULs included, without copying; the span is valid only while
// the string lives.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct MimeCase {
    const char* path;
    std::string content;
    const char* expected;
};

class MimeTypeTest : public testing::TestWithParam<MimeCase> {};

TEST_P(MimeTypeTest, PicksTheType) {
    const MimeCase& c = GetParam();
    EXPECT_EQ(mimeTypeFor(c.path, bytesOf(c.content)), c.expected) << c.path;
}

// The explicit length of 16 keeps the NUL bytes inside the signature; building from the literal
// alone would stop at the first NUL.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// A RIFF file whose form is not WEBP falls through to its extension, as the .js row shows.
// /dir.d/file shows that a dot in a folder name is not taken as an extension.
INSTANTIATE_TEST_SUITE_P(
    Files, MimeTypeTest,
    testing::Values(
        // The signature wins over the name.
        MimeCase{"/favicon.png", kPng, "image/png"}, MimeCase{"/icon", kPng, "image/png"},
        MimeCase{"/misnamed.js", kPng, "image/png"},
        MimeCase{"/photo.bin", "\xff\xd8\xff\xe0 JFIF", "image/jpeg"},
        MimeCase{"/a.img", "GIF89a....", "image/gif"},
        MimeCase{"/a.img", std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"},
        // "WEBP" at offset 8 counts only inside a RIFF container.
        MimeCase{"/notes.txt", "12345678WEBP and more", "text/plain"},
        MimeCase{"/a.img", std::string("RIFX\0\0\0\0WEBPVP8 ", 16), "application/octet-stream"},
        MimeCase{"/a.js", std::string("RIFF\0\0\0\0WAVEfmt ", 16), "text/javascript"},
        MimeCase{"/short", "RIFF", "application/octet-stream"},
        // Otherwise the extension, in any case.
        MimeCase{"/index.html", "<!doctype html>", "text/html"},
        MimeCase{"/INDEX.HTM", "<p>", "text/html"},
        MimeCase{"/assets/index-1a2b.js", "export {}", "text/javascript"},
        MimeCase{"/assets/worker.mjs", "", "text/javascript"},
        MimeCase{"/assets/index-1a2b.css", "body{}", "text/css"},
        MimeCase{"/data.json", "{}", "application/json"},
        MimeCase{"/logo.svg", "<svg/>", "image/svg+xml"}, MimeCase{"/font.woff2", "", "font/woff2"},
        MimeCase{"/font.woff", "", "font/woff"}, MimeCase{"/favicon.ico", "", "image/x-icon"},
        // Neither tells.
        MimeCase{"/LICENSE", "MIT", "application/octet-stream"},
        MimeCase{"/dir.d/file", "x", "application/octet-stream"},
        MimeCase{"/archive.zip", "PK", "application/octet-stream"}));

}  // namespace
}  // namespace scrivlet
