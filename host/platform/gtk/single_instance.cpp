/*
 * Runs the receiving end of single-instance launching. adopt() takes the folder, lock and
 * listening descriptors passed through an environment variable, and listen() watches the socket on
 * the main loop. Each accepted connection gets a read source and a timeout, and its bytes go to a
 * ForwardedLaunchReader until it reports a whole or malformed message. A whole message is decoded,
 * handed to the handler and acknowledged with one byte. After that, or on timeout, drop() removes
 * the sources, closes the descriptor and frees the Connection.
 */
#include "single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "instance_claim.h"
#include "scrivlet/core/app_info.h"
#include "scrivlet/core/instance_handles.h"

namespace scrivlet::gtk {
namespace {

// How long the running instance waits for one message, and how many it reads at once: nobody
// can stall the window or use up its descriptors by connecting and sending nothing.
constexpr guint kReadTimeLimitMs = 2000;
// Connections beyond this count are closed at once in accept().
constexpr std::size_t kMaxPendingConnections = 8;
constexpr std::uint8_t kHandled = 1;

void warn(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kPackageName, text.c_str());
}

}  // namespace

// One pending client: its descriptor, its two main-loop sources (0 once removed) and its partial
// message.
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

void SingleInstance::adopt() {
    const char* text = g_getenv(kInstanceHandlesVariable);
    const std::optional<InstanceHandles> handles =
        text != nullptr ? parseInstanceHandles(text) : std::nullopt;
    // Cleared whether or not it parsed, so processes started later don't inherit it.
    g_unsetenv(kInstanceHandlesVariable);
    if (!handles) {
        return;
    }
    for (int fd : {handles->folder, handles->lock, handles->listener}) {
        if (fd >= 0) {
            // Close-on-exec, so processes this one starts don't inherit the lock or the socket.
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    folderFd_ = handles->folder;
    lockFd_ = handles->lock;
    listenFd_ = handles->listener;
}

void SingleInstance::listen(LaunchHandler handler) {
    // There is nothing to hear when no socket was adopted, and a second call is ignored.
    if (listenFd_ < 0 || listenSource_ != 0) {
        return;
    }
    handler_ = std::move(handler);
    listenSource_ = g_unix_fd_add(listenFd_, G_IO_IN, onIncoming, this);
}

void SingleInstance::stopListening() {
    while (!connections_.empty()) {
        // drop() erases the entry from connections_, so taking the back each time empties the
        // vector.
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
        // Accepts until the non-blocking listener has no more clients; each client socket is
        // non-blocking and close-on-exec.
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        // Only a launch by this user may open files in this user's window.
        if (!linux_host::peerIsThisUser(fd) || connections_.size() >= kMaxPendingConnections) {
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
        // EINTR is retried; EAGAIN keeps the source and waits for the next readiness.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return G_SOURCE_CONTINUE;
        }
        // Anything but a whole, well-formed message is dropped without a word.
        const auto state = n > 0 ? connection->reader.feed({buffer, static_cast<std::size_t>(n)})
                                 : ForwardedLaunchReader::State::malformed;
        // On needMore the loop reads again at once; it is left only through EAGAIN or a final
        // state.
        if (state == ForwardedLaunchReader::State::needMore) {
            continue;
        }
        // Returning G_SOURCE_REMOVE below ends this source, so it is zeroed to keep drop() from
        // removing it a second time.
        connection->ioSource = 0;
        if (state == ForwardedLaunchReader::State::complete) {
            try {
                owner->handler_(decodeForwardedLaunch(connection->reader.message()));
            } catch (...) {
                warn("a forwarded launch could not be handled");
            }
            const std::uint8_t handled = kHandled;
            // The reply is best effort; MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
            [[maybe_unused]] const ssize_t ignored = send(fd, &handled, 1, MSG_NOSIGNAL);
        }
        owner->drop(connection);
        return G_SOURCE_REMOVE;
    }
}

gboolean SingleInstance::onConnectionTimeout(gpointer data) {
    auto* connection = static_cast<Connection*>(data);
    // Returning G_SOURCE_REMOVE ends this source, so it is zeroed before drop() to avoid removing
    // it twice.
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
    // Frees the Connection, so callers must not touch it after drop().
    std::erase_if(connections_, [connection](const auto& c) { return c.get() == connection; });
}

}  // namespace scrivlet::gtk
