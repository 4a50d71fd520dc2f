/*
 * Tests readToEnd, which drains a callable source into a string up to a limit. It also tests
 * reserveLarge, which grows a string's capacity while keeping its content. ChunkedSource plays the
 * source and caps each read, so the results are checked across many read sizes. The huge-page test
 * reads the kernel's mapping report to see whether the reserved memory is eligible for transparent
 * huge pages.
 */
#include "scrivlet/core/large_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace scrivlet {
namespace {

constexpr std::size_t kMB = 1024 * 1024;

// Letters a to z repeating, so a lost, repeated or misplaced chunk changes the string and fails
// the comparison.
std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    return text;
}

// A source that hands out `text` at most `chunk` bytes a call and counts the calls.
struct ChunkedSource {
    std::string text;
    std::size_t chunk;
    std::size_t at = 0;
    int calls = 0;

    Result<std::size_t> operator()(std::span<char> into) {
        ++calls;
        // Hands out the smallest of the chunk size, the room given and what is left. Once
        // everything is handed out it returns 0, which readToEnd has to take as the end.
        const std::size_t size = std::min({chunk, into.size(), text.size() - at});
        std::copy_n(text.data() + at, size, into.data());
        at += size;
        return size;
    }
};

TEST(ReadToEnd, CollectsEverySourceExactly) {
    const struct {
        std::size_t size;
        std::size_t chunk;
    } cases[] = {
        {0, 4096},          {1, 1}, {1000, 7}, {kMB, kMB}, {kMB + 1, kMB}, {3 * kMB + 5, 64 * 1024},
        {5 * kMB, 5 * kMB},
    };
    for (const auto& [size, chunk] : cases) {
        ChunkedSource source{.text = pattern(size), .chunk = chunk};
        // std::ref passes the source by reference, so its position and call count stay visible
        // after the call.
        Result<std::string> read = readToEnd(std::ref(source), 8 * kMB);
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(read.value(), source.text) << size << " by " << chunk;
    }
}

TEST(ReadToEnd, StopsOneBytePastTheLimit) {
    const std::size_t limit = 2 * kMB;
    ChunkedSource exact{.text = pattern(limit), .chunk = 100 * 1024};
    Result<std::string> whole = readToEnd(std::ref(exact), limit);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole.value().size(), limit);

    ChunkedSource larger{.text = pattern(10 * kMB), .chunk = 100 * 1024};
    Result<std::string> cut = readToEnd(std::ref(larger), limit);
    ASSERT_TRUE(cut);
    // With 10 MB on offer and a 2 MB limit, the result holds 2 MB plus one byte, which lets a
    // caller tell text exactly at the limit from text over it.
    EXPECT_EQ(cut.value(), larger.text.substr(0, limit + 1));
    // Nothing more was asked of the source than that.
    EXPECT_EQ(larger.at, limit + 1);
}

TEST(ReadToEnd, GivesTheSourcesError) {
    int calls = 0;
    Result<std::string> read = readToEnd(
        [&](std::span<char> into) -> Result<std::size_t> {
            // The third call fails after two one-byte reads, and the result carries only the
            // error, not the partial text.
            if (++calls == 3) {
                return Error{"connection reset"};
            }
            into[0] = 'x';
            return std::size_t{1};
        },
        kMB);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, "connection reset");
}

TEST(ReserveLarge, KeepsTheContentAndMakesRoom) {
    for (const std::size_t size : {std::size_t{10}, kMB, 12 * kMB + 3}) {
        std::string buffer = "kept";
        reserveLarge(buffer, size);
        EXPECT_GE(buffer.capacity(), size);
        EXPECT_EQ(buffer, "kept");
    }
}

// The kernel's "THPeligible" line for the mapping that holds `address`, or -1.
int hugePageEligibility(const void* address) {
    // Each mapping begins with a hex "from-to" range line, and the lines after it describe that
    // mapping. inside therefore tracks whether the current mapping holds the address.
    std::ifstream maps("/proc/self/smaps");
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= wanted && wanted < to;
        } else if (inside && line.starts_with("THPeligible:")) {
            // Parses the number after the colon from the first such line inside the wanted
            // mapping.
            return std::stoi(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

std::string hugePageMode() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(mode, line);
    return line;
}

TEST(ReserveLarge, AsksForHugePagesWhereTheyAreOnRequest) {
    // The enabled file marks the active mode in brackets. Only in madvise mode does eligibility
    // depend on the program asking, so every other mode skips the test.
    if (hugePageMode().find("[madvise]") == std::string::npos) {
        GTEST_SKIP() << "huge pages are not given on request here";
    }
    std::string buffer;
    reserveLarge(buffer, 12 * kMB);
    // Probes 6 MB into the 12 MB reservation, well away from the mapping's edges.
    EXPECT_EQ(hugePageEligibility(buffer.data() + 6 * kMB), 1);
}

}  // namespace
}  // namespace scrivlet
