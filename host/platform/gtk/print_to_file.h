#pragma once

#include <webkit2/webkit2.h>

namespace scrivlet::gtk {

// Test seam for automation runs only (the engine ignores window.print() under automation): when
// SCRIVLET_TEST_PRINT_TO names a file, the page's print requests write that file as PDF, with
// no dialog, and the page gets "beforeprint" and "afterprint" as it does around the dialog.
// Normal runs never read the variable; their print requests open the system print dialog.
// Call before the page loads.
void installPrintToFileSeam(WebKitWebView* view, WebKitUserContentManager* manager);

}  // namespace scrivlet::gtk
