#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/result.h"

namespace scrivlet {

// Request paths below this prefix of the private origin name image files beside documents:
// "/.document-image" followed by the file's absolute path, percent-encoded.
inline constexpr std::string_view kDocumentImagePrefix = "/.document-image/";

struct DocumentImage {
    std::vector<std::uint8_t> bytes;
    std::string_view mimeType;
};

// Reads the image at the absolute `path` if it lies below the folder of one of `openDocuments`
// (after following symbolic links) and its content is an image by its signature. Paths with "."
// or ".." segments, links leading out of the folder and anything that is not an image are refused.
Result<DocumentImage> readDocumentImage(std::string_view path,
                                        std::span<const std::string> openDocuments);

}  // namespace scrivlet
