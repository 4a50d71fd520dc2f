/*
 * Picks a MIME type for a file from its content first and its path second. Each byte signature is
 * tried in order at its offset. A signature with a container also needs the container bytes at
 * offset 0. With no signature match, the lowercased extension after the last dot is looked up.
 * Unknown files get application/octet-stream.
 */
#include "scrivlet/core/mime_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace scrivlet {
namespace {

// Both parts must match. An empty container matches any content, because hasBytesAt is true for an
// empty magic string.
struct Signature {
    std::string_view magic;
    std::size_t offset;
    std::string_view mimeType;
    std::string_view container = {};  // must open the content as well
};

// Checked before the extension: a file's bytes say more than its name.
constexpr std::array kSignatures{
    Signature{"\x89PNG\r\n\x1a\n", 0, "image/png"},
    Signature{"\xff\xd8\xff", 0, "image/jpeg"},
    Signature{"GIF87a", 0, "image/gif"},
    Signature{"GIF89a", 0, "image/gif"},
    Signature{"WEBP", 8, "image/webp", "RIFF"},  // after the chunk size
    Signature{"wOF2", 0, "font/woff2"},
};

// Keys are lowercase and compared with the lowercased extension, so "Photo.JPG" maps to
// image/jpeg.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kExtensions{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"ttf", "font/ttf"},
    {"txt", "text/plain"},
}};

// The length check comes first, so short content returns false and never reads past its end: a
// 10-byte file cannot match WEBP at offset 8.
bool hasBytesAt(std::span<const std::uint8_t> content, std::string_view magic, std::size_t offset) {
    if (content.size() < offset + magic.size()) {
        return false;
    }
    return std::equal(magic.begin(), magic.end(),
                      content.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char expected, std::uint8_t actual) {
                          return static_cast<std::uint8_t>(expected) == actual;
                      });
}

bool hasSignature(std::span<const std::uint8_t> content, const Signature& signature) {
    return hasBytesAt(content, signature.container, 0) &&
           hasBytesAt(content, signature.magic, signature.offset);
}

// Only a dot after the last slash counts: "a/b.PNG" gives "png", while "v1.2/readme" and "notes."
// give an empty string that matches no entry.
std::string lowerExtension(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

// Content wins over the name: PNG bytes saved as "logo.txt" come back as image/png.
std::string_view mimeTypeFor(std::string_view path, std::span<const std::uint8_t> content) {
    for (const Signature& signature : kSignatures) {
        if (hasSignature(content, signature)) {
            return signature.mimeType;
        }
    }
    std::string extension = lowerExtension(path);
    for (const auto& [known, mimeType] : kExtensions) {
        if (extension == known) {
            return mimeType;
        }
    }
    return "application/octet-stream";
}

}  // namespace scrivlet
