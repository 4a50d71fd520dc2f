#pragma once

#include <webkit2/webkit2.h>

namespace scrivlet::gtk {

// Runs source in the top frame at every page load, before the page's own scripts. A world name
// keeps the script (and the message handlers registered for that world) apart from the page.
void addDocumentStartScript(WebKitUserContentManager* manager, const char* source,
                            const char* worldName);

}  // namespace scrivlet::gtk
