/*
 * Carries file arguments from this launch and later ones into the page. adopt() copies the
 * arguments and takes the single-instance handles before any window exists. start() builds the
 * FileOpenDelivery, routes forwarded launches to it and queues this launch's file. stop() ends
 * listening, then drops the delivery.
 */
#include "launch_handoff.h"

#include <glib.h>

#include "glib_ptr.h"
#include "scrivlet/core/file_argument.h"

namespace scrivlet::gtk {

void LaunchHandoff::adopt(std::span<const std::string_view> args) {
    // Copied into owned strings so that start() does not depend on the caller's storage.
    args_.assign(args.begin(), args.end());
    instance_.adopt();
}

void LaunchHandoff::start(MainWindow& window, FileOpenDelivery::Emit emit,
                          FileOpenDelivery::Listening listening) {
    delivery_ = std::make_unique<FileOpenDelivery>(window, std::move(emit), std::move(listening));
    // The lambda reads delivery_ when called; stop() ends listening before it resets delivery_.
    instance_.listen([this](const ForwardedLaunch& launch) { delivery_->onSecondLaunch(launch); });
    const std::vector<std::string_view> args(args_.begin(), args_.end());
    if (std::optional<std::string> path = pickFileArgument(args)) {
        // The page reads files by absolute path only; this process's folder is the launch's.
        if (!g_path_is_absolute(path->c_str())) {
            GCharPtr absolute(
                g_build_filename(GCharPtr(g_get_current_dir()).get(), path->c_str(), nullptr));
            // For example, notes.md launched from /home/u becomes /home/u/notes.md.
            path = absolute.get();
        }
        delivery_->deliverAfterStartup(std::move(*path));
    }
}

void LaunchHandoff::onPageListening() {
    if (delivery_) {
        delivery_->onPageListening();
    }
}

void LaunchHandoff::stop() {
    instance_.stopListening();
    delivery_.reset();
}

}  // namespace scrivlet::gtk
