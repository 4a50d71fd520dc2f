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
    // Before any window exists. True when this launch has been handed to the running instance
    // and must end with status 0. Under automation the launch never hands off and takes no part
    // in the guard (a WebDriver session needs a window of its own), unless
    // SCRIVLET_TEST_HEAR_LAUNCHES=1 asks it to hear later launches for a test.
    bool handToRunningInstance(std::span<const std::string_view> args, bool automation);

    // Once the main window exists: hears later launches and delivers this launch's document.
    void start(MainWindow& window, FileOpenDelivery::Emit emit);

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
