#include "launch_handoff.h"

#include <glib.h>

#include <cstring>

#include "scrivlet/core/file_argument.h"

namespace scrivlet::gtk {
namespace {

bool testHearsLaunches() {
    const char* value = g_getenv("SCRIVLET_TEST_HEAR_LAUNCHES");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

bool LaunchHandoff::handToRunningInstance(std::span<const std::string_view> args, bool automation) {
    args_.assign(args.begin(), args.end());
    if (automation && !testHearsLaunches()) {
        return false;
    }
    return instance_.start(args, !automation) == SingleInstance::Role::forwarded;
}

void LaunchHandoff::start(MainWindow& window, FileOpenDelivery::Emit emit) {
    delivery_ = std::make_unique<FileOpenDelivery>(window, std::move(emit));
    instance_.listen([this](const ForwardedLaunch& launch) { delivery_->onSecondLaunch(launch); });
    const std::vector<std::string_view> args(args_.begin(), args_.end());
    if (std::optional<std::string> path = pickFileArgument(args)) {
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
