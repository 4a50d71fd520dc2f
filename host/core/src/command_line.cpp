/*
 * Reads the host's options from argv, skipping argv[0] and any word that is not an option, and
 * stopping at "--". It yields a HostOptions holding the automation flag, an X display, a version
 * or help request and the first unrecognised option. An unrecognised option turns the request into
 * a usage error, whatever else was asked.
 */
#include "scrivlet/core/command_line.h"

namespace scrivlet {
namespace {

constexpr std::string_view kDisplayOption = "--display=";

// A lone "-" is a path like any other word.
bool looksLikeOption(std::string_view arg) {
    return arg.size() > 1 && arg.front() == '-';
}

}  // namespace

HostOptions parseHostOptions(std::span<const std::string_view> args) {
    HostOptions options;
    bool askedForInformation = false;
    // Starts at 1 because args[0] is the program name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            break;
        }
        // Plain words are file names, which this parser leaves to others.
        if (!looksLikeOption(arg)) {
            continue;
        }
        if (arg == "--automation") {
            options.automation = true;
        } else if (arg == "--version" || arg == "--help") {
            // Only the first of --version or --help counts, so "--help --version" shows help.
            if (!askedForInformation) {
                askedForInformation = true;
                options.request =
                    arg == "--version" ? HostRequest::showVersion : HostRequest::showHelp;
            }
        } else if (arg.starts_with(kDisplayOption) && arg.size() > kDisplayOption.size()) {
            // A bare "--display=" fails the test above and is treated as a bad option. A later
            // --display replaces an earlier one.
            options.display = std::string(arg.substr(kDisplayOption.size()));
        } else if (options.badOption.empty()) {
            // Only the first unknown option is kept for the message.
            options.badOption = std::string(arg);
        }
    }
    // Runs after the loop, so a bad option overrides --version or --help given anywhere.
    if (!options.badOption.empty()) {
        options.request = HostRequest::usageError;
    }
    return options;
}

std::string_view usageText() {
    return "Usage: scrivlet [OPTION...] [--] [FILE]\n"
           "A Markdown editor with a live preview. FILE opens in the running window if there is\n"
           "one.\n"
           "\n"
           "  --version          print the version and exit\n"
           "  --help             print this help and exit\n"
           "  --display=DISPLAY  use this X display instead of the environment's\n"
           "  --automation       allow a WebDriver client to drive the window (a separate\n"
           "                     window that never takes part in the single-instance hand-off)\n"
           "  --                 end of options: what follows is a file, even if it begins\n"
           "                     with a dash\n";
}

}  // namespace scrivlet
