#pragma once

#include <gtk/gtk.h>

namespace scrivlet::gtk {

// Gives the window the program icon in all its sizes.
void setWindowIcon(GtkWindow* window);

}  // namespace scrivlet::gtk
