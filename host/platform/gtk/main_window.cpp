#include "main_window.h"

#include "page_scripts.h"
#include "scrivlet/core/app_origin.h"
#include "startup_trace.h"
#include "web_view_guards.h"
#include "window_icon.h"

namespace scrivlet::gtk {
namespace {

// Software rendering: the interface is text and needs no GPU compositing, and without it the
// first paint comes sooner and the web process is far smaller.
constexpr auto kAccelerationPolicy = WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;

GObjectPtr<WebKitSettings> createSettings() {
    return GObjectPtr<WebKitSettings>(webkit_settings_new_with_settings(
        "hardware-acceleration-policy", kAccelerationPolicy, "enable-developer-extras", FALSE,
        "enable-back-forward-navigation-gestures", FALSE,
        "javascript-can-open-windows-automatically", FALSE, "enable-webaudio", FALSE,
        "enable-webgl", FALSE, nullptr));
}

gboolean onMapped(GtkWidget*, GdkEvent*, gpointer) {
    traceStartup("window-mapped");
    return FALSE;
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        traceStartup("load-committed");
    } else if (event == WEBKIT_LOAD_FINISHED) {
        traceStartup("load-finished");
    }
}

// The automation session closes its browsing context this way; closing it closes the program.
void onViewClose(WebKitWebView*, gpointer window) {
    gtk_widget_destroy(GTK_WIDGET(window));
}

}  // namespace

Result<std::unique_ptr<MainWindow>> MainWindow::create(
    WebKitWebContext* context, const WindowConfig& config, bool automation,
    const std::function<void(MainWindow&)>& beforeLoad) {
    std::unique_ptr<MainWindow> self(new MainWindow());
    self->window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    if (self->window_ == nullptr) {
        return Error{"cannot create the main window"};
    }
    GtkWidget* window = GTK_WIDGET(self->window_);
    gtk_widget_set_name(window, config.label);
    // The page's own title is never copied here.
    gtk_window_set_title(self->window_, config.title);
    gtk_window_set_default_size(self->window_, config.width, config.height);
    gtk_window_set_position(self->window_, GTK_WIN_POS_CENTER);
    setWindowIcon(self->window_);
    g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), self.get());
    g_signal_connect(window, "map-event", G_CALLBACK(onMapped), nullptr);

    self->contentManager_.reset(webkit_user_content_manager_new());
    installPageTrace(self->contentManager_.get());
    GObjectPtr<WebKitSettings> settings = createSettings();
    self->webView_ = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                     self->contentManager_.get(), "settings", settings.get(),
                     "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
    if (self->webView_ == nullptr) {
        return Error{"cannot create the web view"};
    }
    GtkWidget* view = GTK_WIDGET(self->webView_);
    // The view's size request is the window's minimum inner size.
    gtk_widget_set_size_request(view, config.minWidth, config.minHeight);
    guardWebView(self->webView_);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    g_signal_connect(view, "close", G_CALLBACK(onViewClose), window);
    gtk_container_add(GTK_CONTAINER(window), view);
    traceStartup("view-created");
    if (beforeLoad) {
        beforeLoad(*self);
    }

    // Start loading before showing, so the web process starts while the window maps.
    webkit_web_view_load_uri(self->webView_, appUrl(config.page).c_str());
    gtk_widget_show_all(window);
    gtk_window_present(self->window_);
    gtk_widget_grab_focus(view);
    return self;
}

MainWindow::~MainWindow() {
    if (window_ != nullptr) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(GTK_WIDGET(window_));
    }
}

void MainWindow::onDestroy(GtkWidget*, gpointer self) {
    auto* mainWindow = static_cast<MainWindow*>(self);
    mainWindow->window_ = nullptr;
    mainWindow->webView_ = nullptr;
    gtk_main_quit();
}

}  // namespace scrivlet::gtk
