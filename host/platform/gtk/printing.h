#pragma once

#include <webkit2/webkit2.h>

namespace scrivlet::gtk {

// The printed page's margin on every side. The engine takes the margins from the print
// operation's page setup, not from the page's CSS, so the host sets them.
inline constexpr double kPrintMarginMm = 18.0;

// Gives the operation the default paper with the printed page's margins.
void applyPrintPageSetup(WebKitPrintOperation* operation);

// The page's print requests open the system print dialog (with its PDF destination), starting
// from the printed page's margins.
void enablePrinting(WebKitWebView* view);

}  // namespace scrivlet::gtk
