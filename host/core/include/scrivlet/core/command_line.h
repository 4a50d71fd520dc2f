#pragma once

#include <span>
#include <string>
#include <string_view>

namespace scrivlet {

// What a launch asks of the program before anything else happens.
enum class HostRequest {
    run,  // open the window (and hand any document to it)
    showVersion,
    showHelp,
    usageError,  // an option the program does not know
};

struct HostOptions {
    HostRequest request = HostRequest::run;
    bool automation = false;  // driven by a WebDriver client
    std::string display;      // from --display=NAME; empty means the environment's
    std::string badOption;    // the first option that was not understood
};

// Reads the host's own options from an argument list (program path first). Options begin with
// a dash; "--" ends them, and everything after it is a document. Of --help and --version, the
// first one given wins; any unknown option makes the launch a usage error.
HostOptions parseHostOptions(std::span<const std::string_view> args);

// The text that --help prints.
std::string_view usageText();

// Exit status of a launch with options the program does not understand.
inline constexpr int kUsageErrorStatus = 2;

}  // namespace scrivlet
