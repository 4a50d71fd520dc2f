// The `scrivlet` command. It answers what needs no window, and hands a launch to the running
// instance when there is one, before any of the toolkit and web engine (over 150 libraries) is
// loaded: a second launch costs milliseconds. Otherwise it becomes the window program in the same
// process, passing on the lock and the listening socket.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instance_claim.h"
#include "scrivlet/core/app_info.h"
#include "scrivlet/core/command_line.h"
#include "scrivlet/core/launch_answer.h"

namespace {

constexpr int kFatalStatus = 101;

bool testHearsLaunches() {
    const char* value = std::getenv("SCRIVLET_TEST_HEAR_LAUNCHES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Beside this program in the build folder, else where the install puts it.
std::string windowProgram() {
    std::string self(PATH_MAX, '\0');
    const ssize_t size = readlink("/proc/self/exe", self.data(), self.size() - 1);
    self.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    for (const char* relative : {"scrivlet-window", SCRIVLET_INSTALLED_WINDOW_PROGRAM}) {
        std::string candidate = folder + relative;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return folder + SCRIVLET_INSTALLED_WINDOW_PROGRAM;
}

// The window program inherits the descriptors it is told about, and only those.
void passOn(const scrivlet::InstanceHandles& handles) {
    for (int fd : {handles.folder, handles.lock, handles.listener}) {
        if (fd >= 0) {
            fcntl(fd, F_SETFD, 0);
        }
    }
    setenv(scrivlet::kInstanceHandlesVariable, scrivlet::formatInstanceHandles(handles).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv, argv + argc);
    const scrivlet::HostOptions options = scrivlet::parseHostOptions(args);
    if (const std::optional<int> status = scrivlet::answerWithoutWindow(options, stdout, stderr)) {
        return *status;
    }
    unsetenv(scrivlet::kInstanceHandlesVariable);
    // A WebDriver session needs a window of its own: a driven launch never hands off and holds
    // nothing, unless a test asks its window to hear later launches.
    if (!options.automation || testHearsLaunches()) {
        using Role = scrivlet::linux_host::Claim::Role;
        const scrivlet::linux_host::Claim claim =
            scrivlet::linux_host::claimInstance(args, !options.automation);
        if (claim.role == Role::forwarded) {
            return 0;
        }
        if (claim.role == Role::first) {
            passOn(claim.handles);
        }
    }
    const std::string program = windowProgram();
    std::vector<char*> windowArgs(argv, argv + argc);
    windowArgs.push_back(nullptr);
    execv(program.c_str(), windowArgs.data());
    std::fprintf(stderr, "error while running %s: cannot start %s: %s\n", scrivlet::kProductName,
                 program.c_str(), std::strerror(errno));
    return kFatalStatus;
}
