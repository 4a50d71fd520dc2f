#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace scrivlet {

// The MIME type to serve a file with: from the content's signature where it has one, otherwise
// from the path's extension; "application/octet-stream" when neither tells.
std::string_view mimeTypeFor(std::string_view path, std::span<const std::uint8_t> content);

}  // namespace scrivlet
