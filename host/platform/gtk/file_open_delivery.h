#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/second_launch.h"

namespace scrivlet::gtk {

class MainWindow;

// Hands documents named on command lines to the page as the host event "file-open": the first
// launch's after a short delay, later launches' at once, with the window brought forward.
class FileOpenDelivery {
  public:
    // emit sends "file-open" with a path to the page's listeners; listening tells whether the page
    // loaded now has any.
    using Emit = std::function<void(std::string_view path)>;
    using Listening = std::function<bool()>;
    FileOpenDelivery(MainWindow& window, Emit emit, Listening listening)
        : window_(window), emit_(std::move(emit)), listening_(std::move(listening)) {}
    ~FileOpenDelivery();
    FileOpenDelivery(const FileOpenDelivery&) = delete;
    FileOpenDelivery& operator=(const FileOpenDelivery&) = delete;

    // The first launch's document, STARTUP_FILE_DELAY_MS after the window exists; a page that
    // does not listen for "file-open" yet gets it as soon as it does, so the file is never lost.
    void deliverAfterStartup(std::string path);

    // A later launch: restore, show and focus the window, then open its document at once (or
    // when the page listens, if it is still starting).
    void onSecondLaunch(const ForwardedLaunch& launch);

    // The page has subscribed to "file-open": what waited goes now, in order.
    void onPageListening();

  private:
    static gboolean onStartupDelayOver(gpointer self);
    void deliver(std::string path);
    void flush();

    MainWindow& window_;  // borrowed; outlives this
    Emit emit_;
    Listening listening_;
    std::vector<std::string> waiting_;
    guint timer_ = 0;
    std::string startupFile_;
};

}  // namespace scrivlet::gtk
