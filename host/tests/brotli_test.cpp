#include "scrivlet/core/brotli.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>

namespace scrivlet {
namespace {

std::vector<std::uint8_t> compress(const std::string& text) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                                      reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                      out.data()));
    out.resize(size);
    return out;
}

TEST(DecompressBrotli, RoundTripsText) {
    const std::string text(5000, 'x');
    auto result = decompressBrotli(compress(text), text.size());
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(std::string(result.value().begin(), result.value().end()), text);
}

TEST(DecompressBrotli, RoundTripsAnEmptyFile) {
    auto result = decompressBrotli(compress(""), 0);
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_TRUE(result.value().empty());
}

TEST(DecompressBrotli, RejectsASizeThatDoesNotMatch) {
    const auto data = compress("hello, world");
    auto oneLonger = decompressBrotli(data, 11);
    ASSERT_FALSE(oneLonger.ok());
    EXPECT_EQ(oneLonger.error().message, "Brotli data decodes to 12 bytes instead of 11");
    // A stream that overflows the buffer is not decoded at all.
    EXPECT_FALSE(decompressBrotli(data, 4).ok());
    auto shorter = decompressBrotli(data, 20);
    ASSERT_FALSE(shorter.ok());
    EXPECT_EQ(shorter.error().message, "Brotli data decodes to 12 bytes instead of 20");
}

TEST(DecompressBrotli, RejectsTruncatedData) {
    auto data = compress(std::string(3000, 'a') + "tail");
    data.resize(data.size() / 2);
    EXPECT_FALSE(decompressBrotli(data, 3004).ok());
}

}  // namespace
}  // namespace scrivlet
