#include "printing.h"

#include "glib_ptr.h"

namespace scrivlet::gtk {
namespace {

// Returning FALSE lets the engine run the print dialog with the operation as set up here.
gboolean onPrintRequest(WebKitWebView*, WebKitPrintOperation* operation, gpointer) {
    applyPrintPageSetup(operation);
    return FALSE;
}

}  // namespace

void applyPrintPageSetup(WebKitPrintOperation* operation) {
    GObjectPtr<GtkPageSetup> setup(gtk_page_setup_new());
    gtk_page_setup_set_top_margin(setup.get(), kPrintMarginMm, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(setup.get(), kPrintMarginMm, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(setup.get(), kPrintMarginMm, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(setup.get(), kPrintMarginMm, GTK_UNIT_MM);
    webkit_print_operation_set_page_setup(operation, setup.get());
}

void enablePrinting(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(onPrintRequest), nullptr);
}

}  // namespace scrivlet::gtk
