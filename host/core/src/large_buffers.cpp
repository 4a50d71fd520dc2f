#include "scrivlet/core/large_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace scrivlet {
namespace {

// Huge pages come in 2 MB; below that the advice cannot help.
constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;
constexpr std::size_t kFirstReadBytes = 1024 * 1024;

void adviseHugePages(char* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Only whole pages of the buffer's own: the advice changes the pages it names.
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + size) & ~(page - 1);
    if (end > first) {
        (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace

void reserveLarge(std::string& buffer, std::size_t size) {
    if (size <= buffer.capacity()) {
        return;
    }
    buffer.reserve(size);
    if (buffer.capacity() >= kHugePageBytes) {
        adviseHugePages(buffer.data(), buffer.capacity());
    }
}

Result<std::string> readToEnd(const std::function<Result<std::size_t>(std::span<char>)>& read,
                              std::size_t limit) {
    std::string text;
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            // Grows by doubling, one byte past the limit at most, so a larger source shows.
            const std::size_t room =
                std::min(std::max(kFirstReadBytes, 2 * text.size()), limit + 1);
            if (room == filled) {
                break;
            }
            reserveLarge(text, room);
            text.resize(room);
        }
        Result<std::size_t> got = read(std::span<char>(text).subspan(filled));
        if (!got) {
            return got.error();
        }
        if (got.value() == 0) {
            break;
        }
        filled += std::min(got.value(), text.size() - filled);
    }
    text.resize(filled);
    return text;
}

}  // namespace scrivlet
