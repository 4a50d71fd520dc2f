/*
 * Decides whether this launch becomes the per-user running instance or hands its working folder
 * and arguments to the instance already running. claimInstance opens a private runtime folder and
 * derives the socket address inside it. It then loops: an flock on the lock file makes this
 * process first, and it then binds the listening socket. A held lock leads to a forward over that
 * socket, retried while nobody listens. The first instance gets the folder, lock and listener
 * descriptors in its Claim. Every other outcome closes the folder, and a forward is sent only to a
 * peer running as this user.
 */
#include "instance_claim.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scrivlet/core/app_info.h"
#include "scrivlet/core/second_launch.h"

namespace scrivlet::linux_host {
namespace {

// A launch that finds the lock held but nobody listening retries for this long: the running
// instance may be between taking the lock and listening, or ending and waiting for its helper
// processes (up to 3 s).
constexpr auto kClaimPatience = std::chrono::seconds(4);
constexpr auto kRetryPause = std::chrono::milliseconds(10);
// How long a forwarding launch waits for the running instance to handle its message.
constexpr int kForwardTimeLimitSeconds = 5;
// The one byte the running instance sends back once it has handled a forwarded launch; any other
// byte, or none, counts as failure.
constexpr std::uint8_t kHandled = 1;

void warn(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kPackageName, text.c_str());
}

// A folder only this user may enter: owned by us, no access for group or others, not a link.
int openPrivateFolder(const std::string& path, bool mayRepair) {
    // O_NOFOLLOW makes a symbolic link fail to open, so the checks below apply to the folder
    // itself.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    // A folder owned by another user is always rejected. Group or other permission bits reject it
    // unless repair is allowed and fchmod to 0700 succeeds. So a cache folder left at 0755 is
    // tightened, while $XDG_RUNTIME_DIR is only accepted as found.
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid() ||
        ((info.st_mode & 077) != 0 && !(mayRepair && fchmod(fd, 0700) == 0))) {
        close(fd);
        return -1;
    }
    return fd;
}

bool makeFolders(const std::string& path) {
    // Creates each prefix in turn, skipping the leading slash: for /home/u/.cache/app it tries
    // /home, /home/u, /home/u/.cache and then the whole path. EEXIST counts as success, and mode
    // 0700 only affects folders it creates.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// The user's cache folder as the base-directory rules (and GLib) find it.
std::string userCacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
        return cache;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = getpwuid(geteuid());
        home = entry != nullptr ? entry->pw_dir : "/";
    }
    return std::string(home) + "/.cache";
}

// $XDG_RUNTIME_DIR when it is what the base-directory rules promise, else a folder of ours in
// the user's cache.
std::optional<std::pair<std::string, int>> openRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && runtime[0] == '/') {
        if (const int fd = openPrivateFolder(runtime, false); fd >= 0) {
            return std::make_pair(std::string(runtime), fd);
        }
    }
    const std::string cache = userCacheFolder() + "/" + APP_IDENTIFIER;
    if (!makeFolders(cache)) {
        return std::nullopt;
    }
    if (const int fd = openPrivateFolder(cache, true); fd >= 0) {
        return std::make_pair(cache, fd);
    }
    return std::nullopt;
}

// A socket path must fit sockaddr_un; a deep cache folder is reached through its descriptor.
sockaddr_un socketAddressIn(const std::string& folder, int folderFd) {
    std::string path = folder + "/" + singleInstanceSocketName();
    sockaddr_un address{};
    // When folder plus name would not fit with its terminator, the path goes through /proc/self/fd
    // instead, whose length depends only on the descriptor number.
    if (path.size() >= sizeof(address.sun_path)) {
        path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + singleInstanceSocketName();
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(),
                std::min(path.size(), sizeof(address.sun_path) - 1));
    return address;
}

// Nothing when the folder is gone or cannot be read.
std::optional<std::string> currentFolder() {
    std::string buffer(PATH_MAX, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return std::nullopt;
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

enum class ForwardOutcome { delivered, nobodyListening, failed };

ForwardOutcome forward(const sockaddr_un& target, const std::vector<std::uint8_t>& frame) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return ForwardOutcome::failed;
    }
    // Send and receive time out, so a running instance that accepts but stalls holds each blocking
    // call for at most kForwardTimeLimitSeconds.
    const timeval limit{kForwardTimeLimitSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
        const int cause = errno;
        close(fd);
        // ECONNREFUSED means a socket file with no listener, and ENOENT means no socket file yet.
        // Both may clear once the lock holder starts listening, so the caller retries them.
        return cause == ECONNREFUSED || cause == ENOENT ? ForwardOutcome::nobodyListening
                                                        : ForwardOutcome::failed;
    }
    // Nothing is sent unless the listener runs as this user.
    bool sent = peerIsThisUser(fd);
    for (std::size_t done = 0; sent && done < frame.size();) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE; a zero-byte or failed
        // send ends the loop as not sent.
        const ssize_t n = send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        sent = n > 0;
        done += sent ? static_cast<std::size_t>(n) : 0;
    }
    std::uint8_t answer = 0;
    ssize_t n = -1;
    while (sent && (n = recv(fd, &answer, 1, 0)) < 0 && errno == EINTR) {
    }
    close(fd);
    return sent && n == 1 && answer == kHandled ? ForwardOutcome::delivered
                                                : ForwardOutcome::failed;
}

int takeLock(int folderFd) {
    const int fd = openat(folderFd, singleInstanceLockName().c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // LOCK_NB makes a held lock fail at once. An flock lasts while fd, or a copy inherited across
    // exec, stays open.
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int openListeningSocket(int folderFd, const sockaddr_un& address) {
    // A socket file left by a crashed instance goes: whoever holds the lock owns the name.
    unlinkat(folderFd, singleInstanceSocketName().c_str(), 0);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd, 16) != 0) {
        const int cause = errno;
        close(fd);
        errno = cause;
        return -1;
    }
    return fd;
}

}  // namespace

bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == geteuid();
}

Claim claimInstance(std::span<const std::string_view> args, bool mayForward) {
    auto folder = openRuntimeFolder();
    if (!folder) {
        warn("no private runtime folder; running without the single-instance guard");
        return {};
    }
    const auto [folderPath, folderFd] = *folder;
    const sockaddr_un address = socketAddressIn(folderPath, folderFd);
    const std::string workingFolder = workingFolderForMessage(currentFolder());
    const std::string message = encodeForwardedLaunch(workingFolder, args);
    // A launch forwards only when the caller allows it, canForwardFaithfully accepts the folder
    // and arguments, and the message fits kMaxForwardedLaunchBytes. Otherwise a held lock leads
    // straight to running alone.
    const bool forwardable = mayForward && canForwardFaithfully(workingFolder, args) &&
                             message.size() <= kMaxForwardedLaunchBytes;
    const std::vector<std::uint8_t> frame = frameForwardedLaunch(message);
    const auto deadline = std::chrono::steady_clock::now() + kClaimPatience;
    for (;;) {
        if (const int lock = takeLock(folderFd); lock >= 0) {
            const int listener = openListeningSocket(folderFd, address);
            if (listener < 0) {
                // Without a listener the lock is still kept. This instance stays first, and later
                // launches find nobody listening, retry until the deadline, then run alone.
                warn("cannot listen for later launches: " + std::string(std::strerror(errno)));
            }
            return {Claim::Role::first, {folderFd, lock, listener}};
        }
        if (!forwardable) {
            break;
        }
        const ForwardOutcome outcome = forward(address, frame);
        if (outcome == ForwardOutcome::delivered) {
            close(folderFd);
            return {Claim::Role::forwarded, {}};
        }
        if (outcome == ForwardOutcome::failed) {
            warn("the running instance did not take this launch; opening a window of its own");
            break;
        }
        // Only nobodyListening gets here; it is retried until kClaimPatience has passed since the
        // claim began.
        if (std::chrono::steady_clock::now() > deadline) {
            break;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    close(folderFd);
    return {};
}

}  // namespace scrivlet::linux_host
