/*
 * Queues document paths from the first and later launches and sends them in order once the page
 * listens. deliver appends to waiting_; flush empties it when listening_ is true and otherwise
 * leaves it for onPageListening. The first launch's path waits behind a GLib timeout. Its id is
 * cleared when the timeout fires and removed by the destructor, so the callback never runs on a
 * destroyed object.
 */
#include "file_open_delivery.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <optional>
#include <string>
#include <utility>

#include "main_window.h"
#include "scrivlet/core/file_argument.h"
#include "startup_trace.h"

namespace scrivlet::gtk {
namespace {

// Window managers refuse focus to a request without a recent timestamp; the X server's current
// time is the launch's own moment.
guint32 presentationTime(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (native != nullptr && GDK_IS_X11_WINDOW(native)) {
        return gdk_x11_get_server_time(native);
    }
#endif
    // Under any backend but X11 the request carries no server timestamp.
    return GDK_CURRENT_TIME;
}

}  // namespace

FileOpenDelivery::~FileOpenDelivery() {
    if (timer_ != 0) {
        g_source_remove(timer_);
    }
}

void FileOpenDelivery::deliverAfterStartup(std::string path) {
    startupFile_ = std::move(path);
    timer_ = g_timeout_add(STARTUP_FILE_DELAY_MS, onStartupDelayOver, this);
}

gboolean FileOpenDelivery::onStartupDelayOver(gpointer data) {
    auto* self = static_cast<FileOpenDelivery*>(data);
    // Cleared first, so the destructor does not remove a source that ends by returning
    // G_SOURCE_REMOVE.
    self->timer_ = 0;
    self->deliver(std::move(self->startupFile_));
    return G_SOURCE_REMOVE;
}

void FileOpenDelivery::onSecondLaunch(const ForwardedLaunch& launch) {
    traceStartup("second-launch");
    if (GtkWindow* window = window_.window()) {
        gtk_window_deiconify(window);
        gtk_widget_show(GTK_WIDGET(window));
        gtk_window_present_with_time(window, presentationTime(window));
    }
    if (std::optional<std::string> path = pickForwardedFile(launch)) {
        deliver(std::move(*path));
    }
}

void FileOpenDelivery::onPageListening() {
    flush();
}

void FileOpenDelivery::deliver(std::string path) {
    traceStartup(("launch-file " + path).c_str());
    waiting_.push_back(std::move(path));
    flush();
}

void FileOpenDelivery::flush() {
    if (!listening_()) {
        return;
    }
    // The loop walks the taken vector, so waiting_ can grow during emit_ without disturbing it.
    for (const std::string& path : std::exchange(waiting_, {})) {
        traceStartup(("file-open " + path).c_str());
        emit_(path);
    }
}

}  // namespace scrivlet::gtk
