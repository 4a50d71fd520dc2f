/*
 * Decodes a complete Brotli buffer into memory and accepts it only if it decodes to exactly the
 * announced number of bytes with nothing after the stream. The decoder is fed all the input at
 * once and asked for output a chunk at a time, so the vector grows only as bytes really come out.
 * Too long, truncated, damaged or trailing data each end in an Error.
 */
#include "scrivlet/core/brotli.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace scrivlet {
namespace {

// The output grows only as the stream really decodes, so an announced size never decides how
// much memory is taken.
constexpr std::size_t kChunk = 64 * 1024;

// Lets unique_ptr release the decoder on every return path, including the early errors.
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

Error longerThan(std::size_t expectedSize) {
    return Error{"Brotli data decodes to more than " + std::to_string(expectedSize) + " bytes"};
}

}  // namespace

Result<std::vector<std::uint8_t>> decompressBrotli(std::span<const std::uint8_t> compressed,
                                                   std::size_t expectedSize) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return Error{"cannot start the Brotli decoder"};
    }
    std::vector<std::uint8_t> out;
    const std::uint8_t* nextIn = compressed.data();
    std::size_t availableIn = compressed.size();
    for (;;) {
        // Room for one byte past the announced size tells a longer stream from an exact fit.
        const std::size_t limit = expectedSize == SIZE_MAX ? expectedSize : expectedSize + 1;
        const std::size_t used = out.size();
        // Since out.size() never passes expectedSize here, limit - used is at least 1. For
        // expectedSize 100, the first call gets 101 bytes of room, not 64 KB. For SIZE_MAX, no +1
        // is added, so the limit cannot overflow.
        const std::size_t room = std::min(kChunk, limit - used);
        out.resize(used + room);
        std::uint8_t* nextOut = out.data() + used;
        std::size_t availableOut = room;
        const BrotliDecoderResult status = BrotliDecoderDecompressStream(
            decoder.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        // Trims the unused tail, so out holds only decoded bytes.
        out.resize(used + room - availableOut);
        if (out.size() > expectedSize) {
            return longerThan(expectedSize);
        }
        if (status == BROTLI_DECODER_RESULT_SUCCESS) {
            if (availableIn != 0) {
                return Error{"Brotli data has bytes after the end of its stream"};
            }
            break;
        }
        // All input was given at the start, so needing more input means the stream was cut short.
        if (status == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT ||
            status == BROTLI_DECODER_RESULT_ERROR) {
            return Error{"damaged Brotli data"};
        }
        // NEEDS_MORE_OUTPUT: the next chunk.
    }
    // Catches a stream that ends before the announced size, for example 90 bytes where 100 were
    // expected.
    if (out.size() != expectedSize) {
        return Error{"Brotli data decodes to " + std::to_string(out.size()) + " bytes instead of " +
                     std::to_string(expectedSize)};
    }
    return out;
}

}  // namespace scrivlet
