#pragma once

#include <webkit2/webkit2.h>

#include "scrivlet/core/asset_table.h"

namespace scrivlet::gtk {

// Serves the private origin from the asset table, in-process. The table must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const AssetTable& table);

}  // namespace scrivlet::gtk
