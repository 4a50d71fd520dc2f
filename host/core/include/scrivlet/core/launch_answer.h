#pragma once

#include <cstdio>
#include <optional>

#include "scrivlet/core/command_line.h"

namespace scrivlet {

// Answers the launches that need no window (--version, --help, a usage error) on the given
// streams and returns the exit status; nothing for a launch that runs the program. A version or
// help text that cannot be written in full (a closed pipe, a full device) fails the launch.
std::optional<int> answerWithoutWindow(const HostOptions& options, std::FILE* out, std::FILE* err);

}  // namespace scrivlet
