#pragma once

#include <glib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scrivlet/core/second_launch.h"

namespace scrivlet::gtk {

// The running instance's side of the single-instance guard: the lock and the listening socket
// that the `scrivlet` command took (platform/linux) and handed on, and the later launches that
// arrive on the socket.
class SingleInstance {
  public:
    using LaunchHandler = std::function<void(const ForwardedLaunch&)>;

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes over the lock and socket the launcher handed on, if it did; no one else in this
    // process (the web engine's helpers) inherits them.
    void adopt();

    // Hands later launches to handler, on the main loop. Only the first instance hears them.
    void listen(LaunchHandler handler);

    // No more launches are accepted (the window is gone); the lock is kept until destruction so
    // that a new instance waits for this one's helper processes to finish.
    void stopListening();

  private:
    struct Connection;
    static gboolean onIncoming(gint fd, GIOCondition condition, gpointer self);
    static gboolean onReadable(gint fd, GIOCondition condition, gpointer connection);
    static gboolean onConnectionTimeout(gpointer connection);
    void accept();
    void drop(Connection* connection);

    // Owned descriptors and sources.
    int folderFd_ = -1;
    int lockFd_ = -1;
    int listenFd_ = -1;
    guint listenSource_ = 0;
    std::vector<std::unique_ptr<Connection>> connections_;
    LaunchHandler handler_;
};

}  // namespace scrivlet::gtk
