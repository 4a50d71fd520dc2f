/*
 * Picks which command-line argument names the document to open. Arguments starting with "--" are
 * passed over until the first "--", and every word after it is a candidate. The first candidate
 * that is an existing regular file wins. For a launch forwarded from another process, relative
 * paths are resolved against that launch's working folder, not this one's.
 */
#include "scrivlet/core/file_argument.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace scrivlet {
namespace {

// Follows links; a folder, a missing path or one that cannot be examined does not qualify.
bool isExistingRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The arguments that may name the document, in order: options are left out until "--".
std::vector<std::string_view> candidateArguments(std::span<const std::string_view> args) {
    std::vector<std::string_view> candidates;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Only the first "--" ends the options; a second one is itself a candidate.
        if (!optionsEnded && args[i] == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !args[i].starts_with("--")) {
            candidates.push_back(args[i]);
        }
    }
    return candidates;
}

}  // namespace

// Relative paths are checked against this process's current folder.
std::optional<std::string> pickFileArgument(std::span<const std::string_view> args) {
    for (std::string_view candidate : candidateArguments(args)) {
        std::string path(candidate);
        if (isExistingRegularFile(path)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> pickForwardedFile(const ForwardedLaunch& launch) {
    const std::vector<std::string_view> args(launch.args.begin(), launch.args.end());
    for (std::string_view candidate : candidateArguments(args)) {
        std::string path(candidate);
        // Relative candidates are skipped when no working folder was forwarded, so they are never
        // resolved against this process's folder.
        if (!path.starts_with('/')) {
            if (launch.workingFolder.empty() || candidate.empty()) {
                continue;
            }
            path = (std::filesystem::path(launch.workingFolder) / path).string();
        }
        if (isExistingRegularFile(path)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace scrivlet
