/*
 * Reads a picture for the preview only if it lies somewhere under the folder of an open document.
 * The requested path must be absolute, with no "." or ".." segment. Links are resolved both in the
 * path and in each document's folder before they are compared. The file must be regular and at
 * most 64 MiB, and its bytes must sniff as an image type.
 */
#include "scrivlet/core/document_image.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "scrivlet/core/mime_type.h"

namespace scrivlet {
namespace {

// Larger pictures are not shown in a preview.
constexpr std::uintmax_t kMaxImageBytes = 64ULL * 1024 * 1024;

// realpath resolves links and fails for a missing path. The result is what every later check and
// the read use.
std::optional<std::string> realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

// Splits on '/' and checks each segment, including the empty ones around "//" and the final one.
// For example, "/a/../b" gives "", "a", ".." and is rejected.
bool hasDotSegment(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Strictly below: the folder itself does not count. With folder "/home/a", "/home/ab" fails
// because the character after the prefix is 'b', not '/'.
bool isBelow(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return path.size() > 1;
    }
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

}  // namespace

Result<DocumentImage> readDocumentImage(std::string_view path,
                                        std::span<const std::string> openDocuments) {
    const std::string requested(path);
    if (!requested.starts_with('/') || requested.find('\0') != std::string::npos ||
        hasDotSegment(requested)) {
        return Error{"not an image path: " + requested};
    }
    const std::optional<std::string> real = realPathOf(requested);
    if (!real) {
        return Error{"no such image: " + requested};
    }
    // Any open document's folder grants access at any depth below it. Documents given without a
    // slash are skipped.
    bool allowed = false;
    for (const std::string& document : openDocuments) {
        const std::size_t slash = document.rfind('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::optional<std::string> folder =
            realPathOf(slash == 0 ? std::string("/") : document.substr(0, slash));
        if (folder && isBelow(*real, *folder)) {
            allowed = true;
            break;
        }
    }
    if (!allowed) {
        return Error{"forbidden path: " + requested};
    }
    std::error_code ignored;
    // Opened at the end, so tellg gives the size before the file is rewound to be read.
    std::ifstream file(*real, std::ios::binary | std::ios::ate);
    if (!std::filesystem::is_regular_file(*real, ignored) || !file) {
        return Error{"no such image: " + requested};
    }
    const std::streamoff size = file.tellg();
    // A negative size means tellg failed.
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxImageBytes) {
        return Error{"not an image: " + requested};
    }
    DocumentImage image;
    image.bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(image.bytes.data()), size);
    // Only the bytes decide: the file's name could claim anything.
    image.mimeType = mimeTypeFor("", image.bytes);
    // A short read leaves the stream failed and is rejected the same as a non-image type.
    if (!file || !image.mimeType.starts_with("image/")) {
        return Error{"not an image: " + requested};
    }
    return image;
}

}  // namespace scrivlet
