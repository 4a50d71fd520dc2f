#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "scrivlet/core/result.h"

namespace scrivlet {

// Decodes one complete Brotli stream that must yield exactly expectedSize bytes.
Result<std::vector<std::uint8_t>> decompressBrotli(std::span<const std::uint8_t> compressed,
                                                   std::size_t expectedSize);

}  // namespace scrivlet
