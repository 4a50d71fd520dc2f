#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "glib_ptr.h"
#include "scrivlet/core/asset_table.h"
#include "scrivlet/core/result.h"

namespace scrivlet::gtk {

// Settles how the web engine hands frames to the window; must run before GTK starts.
void preferSoftwareFrames();

// The web context of the main window: persistent storage in the user's data and cache folders
// under APP_IDENTIFIER, and the private origin served from the asset table.
Result<GObjectPtr<WebKitWebContext>> createWebContext(const AssetTable& assets);

// Where the unsaved text of dirty tabs is kept: "recovery" in the user's data folder of the
// program, beside the web data.
std::string recoveryFolder();

}  // namespace scrivlet::gtk
