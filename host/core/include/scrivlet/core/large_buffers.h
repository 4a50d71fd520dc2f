#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "scrivlet/core/result.h"

namespace scrivlet {

// Room for `size` bytes in `buffer`, its memory in huge pages where the kernel offers them: a
// 10 MB document otherwise takes 2,560 page faults when first written, 35 ms on a virtual machine
// where each costs about 13 µs. Small sizes are only reserved.
void reserveLarge(std::string& buffer, std::size_t size);

// Reads what `read` gives until it gives 0 (the end) or more than `limit` bytes have come in.
// `read` fills the front of the span it is handed and returns how much it filled, or an error,
// which ends the reading. A result longer than `limit` means the source was larger.
Result<std::string> readToEnd(const std::function<Result<std::size_t>(std::span<char>)>& read,
                              std::size_t limit);

}  // namespace scrivlet
