/*
 * Deleters that let std::unique_ptr release GLib resources: a GObject reference through
 * g_object_unref, a GError through g_error_free, and GLib-allocated memory through g_free.
 */
#pragma once

#include <glib-object.h>

#include <memory>

namespace scrivlet::gtk {

struct GObjectUnref {
    // Drops one reference only; the object itself is finalized once its last reference goes.
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// Owns one reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;

}  // namespace scrivlet::gtk
