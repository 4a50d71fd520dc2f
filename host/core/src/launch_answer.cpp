/*
 * Answers the launch requests that need no window. Version and help text go to out, while an
 * unknown option writes a message and the usage to err and returns kUsageErrorStatus. nullopt
 * means a normal run, so the caller goes on to start the app. A failed write gives status 1 with
 * the cause on err.
 */
#include "scrivlet/core/launch_answer.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "scrivlet/core/app_info.h"

namespace scrivlet {
namespace {

constexpr int kWriteFailedStatus = 1;

// Output to a pipe or file is buffered: only the flush tells whether it arrived.
int writeAnswer(const std::string& text, const char* what, std::FILE* out, std::FILE* err) {
    // errno is cleared so that only an error from this write or flush is reported. When neither
    // sets it, the message says "write error".
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (written && std::fflush(out) == 0) {
        return 0;
    }
    const int cause = errno;
    std::fprintf(err, "%s: cannot write the %s: %s\n", kPackageName, what,
                 cause != 0 ? std::strerror(cause) : "write error");
    return kWriteFailedStatus;
}

}  // namespace

std::optional<int> answerWithoutWindow(const HostOptions& options, std::FILE* out, std::FILE* err) {
    switch (options.request) {
        case HostRequest::run:
            return std::nullopt;
        case HostRequest::showVersion:
            return writeAnswer(std::string(kProductName) + " " + kVersion + "\n", "version", out,
                               err);
        case HostRequest::showHelp:
            return writeAnswer(std::string(usageText()), "help", out, err);
        case HostRequest::usageError:
            std::fprintf(err, "%s: unknown option '%s'\n%s", kPackageName,
                         options.badOption.c_str(), std::string(usageText()).c_str());
            std::fflush(err);
            return kUsageErrorStatus;
    }
    // Reached only for a request value outside the four listed cases, which is then treated like a
    // run.
    return std::nullopt;
}

}  // namespace scrivlet
