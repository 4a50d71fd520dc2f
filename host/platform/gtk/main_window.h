#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "glib_ptr.h"
#include "scrivlet/core/result.h"
#include "scrivlet/core/window_config.h"

namespace scrivlet::gtk {

// The program's one window with its web view showing the interface. Destroying the window (the
// user closes it, or a WebDriver session ends) quits the main loop.
class MainWindow {
  public:
    // `beforeLoad` installs the host's services on the new window before the interface loads.
    static Result<std::unique_ptr<MainWindow>> create(
        WebKitWebContext* context, const WindowConfig& config, bool automation,
        const std::function<void(MainWindow&)>& beforeLoad = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* window() const { return window_; }
    WebKitWebView* webView() const { return webView_; }
    WebKitUserContentManager* contentManager() const { return contentManager_.get(); }

  private:
    MainWindow() = default;
    static void onDestroy(GtkWidget* widget, gpointer self);

    // Owned.
    GObjectPtr<WebKitUserContentManager> contentManager_;
    // Borrowed: GTK owns toplevel windows until they are destroyed; the view belongs to the window.
    GtkWindow* window_ = nullptr;
    WebKitWebView* webView_ = nullptr;
};

}  // namespace scrivlet::gtk
