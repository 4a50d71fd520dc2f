/*
 * Tests decompressBrotli against streams made by the Brotli encoder. It covers round trips of
 * empty, small and multi-chunk text. It also covers refusal when the stream's real length differs
 * from the announced size, when bytes follow the stream, or when the stream is cut short. A
 * parameterised suite sets very large announced sizes against short streams and small ones against
 * long streams, and each case must come back as an error value with an exact message.
 */
#include "scrivlet/core/brotli.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace scrivlet {
namespace {

// Compresses at quality 5 in text mode with the default window. The buffer is the encoder's
// worst-case bound plus 16 spare bytes. size goes in as the capacity and comes back as the written
// length, so the resize trims the buffer to the real stream. A failed encode is recorded as a test
// failure, but the buffer is still returned.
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
    // The stream holds 12 bytes and the claim is 11. Decoding reaches a twelfth byte and reports
    // that it went past the claim, without saying by how much.
    auto oneLonger = decompressBrotli(data, 11);
    ASSERT_FALSE(oneLonger.ok());
    EXPECT_EQ(oneLonger.error().message, "Brotli data decodes to more than 11 bytes");
    // A stream that overflows the buffer is not decoded at all.
    EXPECT_FALSE(decompressBrotli(data, 4).ok());
    // A claim of 20 for 12 real bytes: the whole stream decodes, and the message gives both
    // counts.
    auto shorter = decompressBrotli(data, 20);
    ASSERT_FALSE(shorter.ok());
    EXPECT_EQ(shorter.error().message, "Brotli data decodes to 12 bytes instead of 20");
}

// The announced size is only a claim: memory follows what the stream really holds.
struct AnnouncedSizeCase {
    // Shown in failure messages and, through the name generator below, used as the test's suffix.
    const char* name;
    std::size_t textSize;
    std::size_t announced;
    const char* error;
};

class DecompressBrotliBound : public testing::TestWithParam<AnnouncedSizeCase> {};

TEST_P(DecompressBrotliBound, AnswersWithAnErrorValue) {
    const AnnouncedSizeCase& c = GetParam();
    auto result = decompressBrotli(compress(std::string(c.textSize, 'z')), c.announced);
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error().message, c.error) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DecompressBrotliBound,
    testing::Values(
        AnnouncedSizeCase{"almost 2^64", 12, SIZE_MAX - 1,
                          "Brotli data decodes to 12 bytes instead of 18446744073709551614"},
        AnnouncedSizeCase{"2^64 - 1", 12, SIZE_MAX,
                          "Brotli data decodes to 12 bytes instead of 18446744073709551615"},
        AnnouncedSizeCase{"a gigabyte", 1000, std::size_t{1} << 30,
                          "Brotli data decodes to 1000 bytes instead of 1073741824"},
        // Sixty-four megabytes of one letter compress to a few bytes; decoding stops at the claim.
        AnnouncedSizeCase{"a small claim for a large stream", 64u << 20, 100,
                          "Brotli data decodes to more than 100 bytes"},
        AnnouncedSizeCase{"one chunk past the claim", 200000, 65536,
                          "Brotli data decodes to more than 65536 bytes"}),
    [](const testing::TestParamInfo<AnnouncedSizeCase>& param) {
        // Google Test accepts only letters, digits and underscores in parameter names. Every other
        // character, such as the spaces and the caret in "almost 2^64", becomes an underscore.
        std::string name = param.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST(DecompressBrotli, RejectsBytesAfterTheStream) {
    auto data = compress("hello");
    // One extra byte after a complete stream must make the result an error, even though the stream
    // decodes to exactly the 5 announced bytes.
    data.push_back(0x42);
    auto result = decompressBrotli(data, 5);
    ASSERT_FALSE(result.ok());
}

TEST(DecompressBrotli, RoundTripsAcrossSeveralChunks) {
    std::string text;
    // The values of i * 7919 mod 10007 vary enough to keep roughly 200 KB of digits large after
    // compression, so the output spans several chunks.
    for (int i = 0; i < 50000; ++i)
        text += std::to_string(i * 7919 % 10007);
    auto result = decompressBrotli(compress(text), text.size());
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(std::string(result.value().begin(), result.value().end()), text);
}

TEST(DecompressBrotli, RejectsTruncatedData) {
    auto data = compress(std::string(3000, 'a') + "tail");
    // Halving the compressed stream leaves it unfinished, so it cannot decode to the announced
    // 3004 bytes.
    data.resize(data.size() / 2);
    EXPECT_FALSE(decompressBrotli(data, 3004).ok());
}

}  // namespace
}  // namespace scrivlet
