/*
 * Converts a set of three integer handles (folder, lock, listener) to and from one line of text.
 * formatInstanceHandles writes the three decimals separated by single spaces. parseInstanceHandles
 * accepts only that exact shape: each value must fit an int and be at least -1.
 */
#include "scrivlet/core/instance_handles.h"

#include <charconv>

namespace scrivlet {

std::string formatInstanceHandles(const InstanceHandles& handles) {
    return std::to_string(handles.folder) + " " + std::to_string(handles.lock) + " " +
           std::to_string(handles.listener);
}

std::optional<InstanceHandles> parseInstanceHandles(std::string_view text) {
    int values[3];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != ' ')
                return std::nullopt;
            ++at;
        }
        // from_chars takes a leading minus but no plus sign or space, so "-1" is read and " 5"
        // fails; any value below -1 rejects the whole line.
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc{} || values[i] < -1)
            return std::nullopt;
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return InstanceHandles{values[0], values[1], values[2]};
}

}  // namespace scrivlet
