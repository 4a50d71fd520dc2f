#include "single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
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
#include <cstring>
#include <optional>

#include "glib_ptr.h"
#include "scrivlet/core/app_info.h"

namespace scrivlet::gtk {
namespace {

// A launch that finds the lock held but nobody listening retries for this long: the running
// instance may be between taking the lock and listening, or ending and waiting for its helper
// processes (up to 3 s).
constexpr auto kClaimPatience = std::chrono::seconds(4);
// How long a forwarding launch waits for the running instance to handle its message.
constexpr int kForwardTimeLimitSeconds = 5;
// How long the running instance waits for one message, and how many it reads at once: nobody
// can stall the window or use up its descriptors by connecting and sending nothing.
constexpr guint kReadTimeLimitMs = 2000;
constexpr std::size_t kMaxPendingConnections = 8;
constexpr std::uint8_t kHandled = 1;

void warn(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kPackageName, text.c_str());
}

// A folder only this user may enter: owned by us, no access for group or others, not a link.
int openPrivateFolder(const std::string& path, bool mayRepair) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid() ||
        ((info.st_mode & 077) != 0 && !(mayRepair && fchmod(fd, 0700) == 0))) {
        close(fd);
        return -1;
    }
    return fd;
}

// $XDG_RUNTIME_DIR when it is what the base-directory rules promise, else a folder of ours in
// the user's cache.
std::optional<std::pair<std::string, int>> openRuntimeFolder() {
    if (const char* runtime = g_getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && runtime[0] == '/') {
        if (const int fd = openPrivateFolder(runtime, false); fd >= 0) {
            return std::make_pair(std::string(runtime), fd);
        }
    }
    GCharPtr cache(g_build_filename(g_get_user_cache_dir(), APP_IDENTIFIER, nullptr));
    if (g_mkdir_with_parents(cache.get(), 0700) != 0) {
        return std::nullopt;
    }
    if (const int fd = openPrivateFolder(cache.get(), true); fd >= 0) {
        return std::make_pair(std::string(cache.get()), fd);
    }
    return std::nullopt;
}

// A socket path must fit sockaddr_un; a deep cache folder is reached through its descriptor.
std::string socketAddressIn(const std::string& folder, int folderFd) {
    const std::string direct = folder + "/" + singleInstanceSocketName();
    if (direct.size() < sizeof(sockaddr_un::sun_path)) {
        return direct;
    }
    return "/proc/self/fd/" + std::to_string(folderFd) + "/" + singleInstanceSocketName();
}

sockaddr_un unixAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(),
                std::min(path.size(), sizeof(address.sun_path) - 1));
    return address;
}

bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == geteuid();
}

// Nothing when the folder is gone or cannot be read (g_get_current_dir would answer "/").
std::optional<std::string> currentFolder() {
    std::string buffer(PATH_MAX, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return std::nullopt;
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

enum class ForwardOutcome { delivered, nobodyListening, failed };

ForwardOutcome forward(const std::string& address, const std::vector<std::uint8_t>& frame) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return ForwardOutcome::failed;
    }
    const timeval limit{kForwardTimeLimitSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    const sockaddr_un target = unixAddress(address);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
        const int cause = errno;
        close(fd);
        return cause == ECONNREFUSED || cause == ENOENT ? ForwardOutcome::nobodyListening
                                                        : ForwardOutcome::failed;
    }
    bool sent = peerIsThisUser(fd);
    for (std::size_t done = 0; sent && done < frame.size();) {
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

}  // namespace

struct SingleInstance::Connection {
    SingleInstance* owner = nullptr;
    int fd = -1;
    guint ioSource = 0;
    guint timeoutSource = 0;
    ForwardedLaunchReader reader;
};

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    stopListening();
    if (lockFd_ >= 0) {
        close(lockFd_);  // releases the lock
    }
    if (folderFd_ >= 0) {
        close(folderFd_);
    }
}

SingleInstance::Role SingleInstance::start(std::span<const std::string_view> args,
                                           bool mayForward) {
    auto folder = openRuntimeFolder();
    if (!folder) {
        warn("no private runtime folder; running without the single-instance guard");
        return Role::alone;
    }
    folderFd_ = folder->second;
    socketAddress_ = socketAddressIn(folder->first, folderFd_);

    const std::string workingFolder = workingFolderForMessage(currentFolder());
    const bool faithful = canForwardFaithfully(workingFolder, args);
    const std::vector<std::uint8_t> frame =
        frameForwardedLaunch(encodeForwardedLaunch(workingFolder, args));
    const auto deadline = std::chrono::steady_clock::now() + kClaimPatience;
    for (;;) {
        if (takeLock()) {
            if (!openListeningSocket()) {
                warn("cannot listen for later launches: " + std::string(std::strerror(errno)));
            }
            return Role::first;
        }
        if (!mayForward || !faithful || frame.size() > kMaxForwardedLaunchBytes + 8) {
            return Role::alone;
        }
        switch (forward(socketAddress_, frame)) {
            case ForwardOutcome::delivered:
                return Role::forwarded;
            case ForwardOutcome::failed:
                warn("the running instance did not take this launch; opening a window of its own");
                return Role::alone;
            case ForwardOutcome::nobodyListening:
                break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return Role::alone;
        }
        g_usleep(10000);
    }
}

bool SingleInstance::takeLock() {
    const int fd = openat(folderFd_, singleInstanceLockName().c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool SingleInstance::openListeningSocket() {
    // A socket file left by a crashed instance goes: whoever holds the lock owns the name.
    unlinkat(folderFd_, singleInstanceSocketName().c_str(), 0);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const sockaddr_un address = unixAddress(socketAddress_);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 16) != 0) {
        const int cause = errno;
        close(fd);
        errno = cause;
        return false;
    }
    listenFd_ = fd;
    return true;
}

void SingleInstance::listen(LaunchHandler handler) {
    if (listenFd_ < 0 || listenSource_ != 0) {
        return;
    }
    handler_ = std::move(handler);
    listenSource_ = g_unix_fd_add(listenFd_, G_IO_IN, onIncoming, this);
}

void SingleInstance::stopListening() {
    while (!connections_.empty()) {
        drop(connections_.back().get());
    }
    if (listenSource_ != 0) {
        g_source_remove(listenSource_);
        listenSource_ = 0;
    }
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
        unlinkat(folderFd_, singleInstanceSocketName().c_str(), 0);
    }
}

gboolean SingleInstance::onIncoming(gint, GIOCondition, gpointer self) {
    static_cast<SingleInstance*>(self)->accept();
    return G_SOURCE_CONTINUE;
}

void SingleInstance::accept() {
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        // Only a launch by this user may open files in this user's window.
        if (!peerIsThisUser(fd) || connections_.size() >= kMaxPendingConnections) {
            close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->owner = this;
        connection->fd = fd;
        connection->ioSource =
            g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onReadable,
                          connection.get());
        connection->timeoutSource =
            g_timeout_add(kReadTimeLimitMs, onConnectionTimeout, connection.get());
        connections_.push_back(std::move(connection));
    }
}

gboolean SingleInstance::onReadable(gint fd, GIOCondition, gpointer data) {
    auto* connection = static_cast<Connection*>(data);
    SingleInstance* owner = connection->owner;
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return G_SOURCE_CONTINUE;
        }
        // Anything but a whole, well-formed message is dropped without a word.
        const auto state = n > 0 ? connection->reader.feed({buffer, static_cast<std::size_t>(n)})
                                 : ForwardedLaunchReader::State::malformed;
        if (state == ForwardedLaunchReader::State::needMore) {
            continue;
        }
        connection->ioSource = 0;
        if (state == ForwardedLaunchReader::State::complete) {
            try {
                owner->handler_(decodeForwardedLaunch(connection->reader.message()));
            } catch (...) {
                warn("a forwarded launch could not be handled");
            }
            const std::uint8_t handled = kHandled;
            [[maybe_unused]] const ssize_t ignored = send(fd, &handled, 1, MSG_NOSIGNAL);
        }
        owner->drop(connection);
        return G_SOURCE_REMOVE;
    }
}

gboolean SingleInstance::onConnectionTimeout(gpointer data) {
    auto* connection = static_cast<Connection*>(data);
    connection->timeoutSource = 0;
    connection->owner->drop(connection);
    return G_SOURCE_REMOVE;
}

void SingleInstance::drop(Connection* connection) {
    if (connection->ioSource != 0) {
        g_source_remove(connection->ioSource);
    }
    if (connection->timeoutSource != 0) {
        g_source_remove(connection->timeoutSource);
    }
    close(connection->fd);
    std::erase_if(connections_, [connection](const auto& c) { return c.get() == connection; });
}

}  // namespace scrivlet::gtk
