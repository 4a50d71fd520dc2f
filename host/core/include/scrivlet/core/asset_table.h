#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace scrivlet {

// One file of the interface's build output, stored Brotli-compressed.
struct EmbeddedAsset {
    std::string_view path;  // UTF-8, begins with "/", forward slashes
    std::span<const std::uint8_t> brotli;
    std::size_t size;  // length once decompressed
};

// Every asset of one build, sorted by path.
using AssetTable = std::span<const EmbeddedAsset>;

// The asset stored under exactly this path, or nullptr.
const EmbeddedAsset* findAsset(AssetTable table, std::string_view path);

}  // namespace scrivlet
