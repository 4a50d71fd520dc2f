#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scrivlet/core/second_launch.h"

namespace scrivlet {

// The document named on a command line (program path first): the first argument that is not an
// option and names an existing regular file (links followed), returned as given. Arguments that
// begin with "--" are options until a "--" ends them.
std::optional<std::string> pickFileArgument(std::span<const std::string_view> args);

// The document of a forwarded launch, with relative paths resolved against the folder the launch
// was made in (not the running instance's). Relative paths of a launch whose folder is unknown
// name nothing.
std::optional<std::string> pickForwardedFile(const ForwardedLaunch& launch);

}  // namespace scrivlet
