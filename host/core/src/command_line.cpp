#include "scrivlet/core/command_line.h"

namespace scrivlet {

HostOptions parseHostOptions(std::span<const std::string_view> args) {
    HostOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--automation") {
            options.automation = true;
        } else if (args[i] == "--version") {
            options.showVersion = true;
        } else if (args[i] == "--help") {
            options.showHelp = true;
        }
    }
    return options;
}

std::string_view usageText() {
    return "Usage: scrivlet [OPTION...] [FILE]\n"
           "A Markdown editor with a live preview.\n"
           "\n"
           "  --version     print the version and exit\n"
           "  --help        print this help and exit\n"
           "  --automation  allow a WebDriver client to drive the window\n";
}

}  // namespace scrivlet
