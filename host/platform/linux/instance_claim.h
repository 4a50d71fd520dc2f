#pragma once

#include <span>
#include <string_view>

#include "scrivlet/core/instance_handles.h"

namespace scrivlet::linux_host {

// One running instance per user: a lock file and a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder in the user's cache). The lock is an flock, so a
// crashed instance leaves nothing that blocks the next launch.
struct Claim {
    enum class Role {
        first,      // holds the lock and the listening socket (handles)
        forwarded,  // handed to the running instance: end with status 0
        alone,      // runs on its own, neither holding the lock nor hearing launches
    };
    Role role = Role::alone;
    InstanceHandles handles;
};

// Becomes the running instance, or forwards this launch (working folder and arguments) to the
// one that runs and waits until it has handled it. With mayForward false the launch never hands
// off: it takes the lock if it is free and otherwise runs alone.
Claim claimInstance(std::span<const std::string_view> args, bool mayForward);

// Whether the other end of a connected local socket runs as this process's user.
bool peerIsThisUser(int fd);

}  // namespace scrivlet::linux_host
