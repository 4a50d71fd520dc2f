#pragma once

#include <webkit2/webkit2.h>

namespace scrivlet::gtk {

// Keeps the interface in place: nothing but the host loads it, no new windows, no
// page zoom, no browser-style context-menu entries, and a reload after a crashed web process.
void guardWebView(WebKitWebView* view);

}  // namespace scrivlet::gtk
