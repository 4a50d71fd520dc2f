/*
 * Decodes each embedded PNG with its own GdkPixbuf loader and gives every picture that decodes to
 * the window as one icon list.
 */
#include "window_icon.h"

#include "glib_ptr.h"
#include "window_icon_data.h"

namespace scrivlet::gtk {

void setWindowIcon(GtkWindow* window) {
    GList* icons = nullptr;
    for (std::span<const std::uint8_t> png : windowIconPngs()) {
        GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
        if (!loader) {
            continue;
        }
        // Both write and close must succeed, because close is where the loader reports truncated
        // data.
        const bool written = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr);
        const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
        GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get());
        if (written && closed && icon != nullptr) {
            // The pixbuf belongs to the loader, so the list takes its own reference.
            icons = g_list_append(icons, g_object_ref(icon));
        }
    }
    // A missing icon is cosmetic: the window still opens.
    if (icons != nullptr) {
        gtk_window_set_icon_list(window, icons);
    }
    g_list_free_full(icons, g_object_unref);
}

}  // namespace scrivlet::gtk
