#pragma once

#include "scrivlet/core/asset_table.h"

namespace scrivlet {

// The interface's build output, generated into the executable by embed_assets.
AssetTable embeddedAssets();

}  // namespace scrivlet
