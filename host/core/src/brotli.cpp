#include "scrivlet/core/brotli.h"

#include <brotli/decode.h>

#include <string>

namespace scrivlet {

Result<std::vector<std::uint8_t>> decompressBrotli(std::span<const std::uint8_t> compressed,
                                                   std::size_t expectedSize) {
    std::vector<std::uint8_t> out(expectedSize);
    // One spare byte tells a stream that is longer than announced from an exact fit.
    out.push_back(0);
    std::size_t decodedSize = out.size();
    BrotliDecoderResult status =
        BrotliDecoderDecompress(compressed.size(), compressed.data(), &decodedSize, out.data());
    if (status != BROTLI_DECODER_RESULT_SUCCESS) {
        return Error{"damaged Brotli data"};
    }
    if (decodedSize != expectedSize) {
        return Error{"Brotli data decodes to " + std::to_string(decodedSize) +
                     " bytes instead of " + std::to_string(expectedSize)};
    }
    out.pop_back();
    return out;
}

}  // namespace scrivlet
