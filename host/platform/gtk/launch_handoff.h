#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "file_open_delivery.h"
#include "single_instance.h"

namespace scrivlet::gtk {

class MainWindow;

// Files named on command lines, this launch's and later ones': one running instance per user,
// later launches handed to it, and their documents delivered to the page as "file-open".
class LaunchHandoff {
  public:
    // Before any window exists: keeps this launch's arguments and takes over the single-instance
    // lock and socket if the `scrivlet` command made this process the running instance.
    void adopt(std::span<const std::string_view> args);

    // Once the main window exists: hears later launches and delivers this launch's document.
    void start(MainWindow& window, FileOpenDelivery::Emit emit,
               FileOpenDelivery::Listening listening);

    // The page has subscribed to "file-open".
    void onPageListening();

    // The window is gone: later launches find no one and start their own instance once this
    // process ends (the lock goes with this object).
    void stop();

  private:
    std::vector<std::string> args_;
    SingleInstance instance_;
    std::unique_ptr<FileOpenDelivery> delivery_;
};

}  // namespace scrivlet::gtk
