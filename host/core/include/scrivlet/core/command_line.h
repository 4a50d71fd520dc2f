#pragma once

#include <span>
#include <string_view>

namespace scrivlet {

struct HostOptions {
    bool automation = false;  // driven by a WebDriver client
    bool showVersion = false;
    bool showHelp = false;
};

// Reads the host's own options from an argument list (program path first). Arguments that begin
// with "--" are options, never documents; unknown ones are ignored.
HostOptions parseHostOptions(std::span<const std::string_view> args);

// The text that --help prints.
std::string_view usageText();

}  // namespace scrivlet
