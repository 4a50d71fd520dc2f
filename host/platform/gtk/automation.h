#pragma once

#include <webkit2/webkit2.h>

namespace scrivlet::gtk {

// Lets a WebDriver client drive the main view (started with --automation). The view must have
// been created with "is-controlled-by-automation".
void allowAutomation(WebKitWebContext* context, WebKitWebView* mainView);

}  // namespace scrivlet::gtk
