#pragma once

#include <glib.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/second_launch.h"

namespace scrivlet::gtk {

// One running instance per user: a lock file and a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder in the user's cache). The lock is an flock, so a
// crashed instance leaves nothing that blocks the next launch.
class SingleInstance {
  public:
    enum class Role {
        first,      // holds the lock and hears later launches
        forwarded,  // handed to the running instance: end with status 0
        alone,      // runs on its own, neither holding the lock nor hearing launches
    };
    using LaunchHandler = std::function<void(const ForwardedLaunch&)>;

    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Becomes the running instance, or forwards this launch (working folder and arguments) to
    // the one that runs and waits until it has been handled. With mayForward false the launch
    // never hands off: it takes the lock if it is free and otherwise runs alone.
    Role start(std::span<const std::string_view> args, bool mayForward);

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
    bool takeLock();
    bool openListeningSocket();
    void accept();
    void drop(Connection* connection);

    // Owned descriptors and sources.
    int folderFd_ = -1;
    int lockFd_ = -1;
    int listenFd_ = -1;
    guint listenSource_ = 0;
    std::string socketAddress_;
    std::vector<std::unique_ptr<Connection>> connections_;
    LaunchHandler handler_;
};

}  // namespace scrivlet::gtk
