#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scrivlet {

// What the launcher hands to the window program it starts when it became the running instance:
// its open descriptors for the runtime folder, the lock and the listening socket (-1 for one it
// could not open), in the environment variable kInstanceHandlesVariable.
struct InstanceHandles {
    int folder = -1;
    int lock = -1;
    int listener = -1;

    bool operator==(const InstanceHandles&) const = default;
};

inline constexpr char kInstanceHandlesVariable[] = "SCRIVLET_INSTANCE_HANDLES";

std::string formatInstanceHandles(const InstanceHandles& handles);

// Nothing unless the text is exactly three descriptor numbers (or -1) separated by spaces.
std::optional<InstanceHandles> parseInstanceHandles(std::string_view text);

}  // namespace scrivlet
