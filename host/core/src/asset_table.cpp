/*
 * Finds an asset by binary search over a table that must be sorted in byte-wise path order. The
 * returned pointer points into the table's own storage.
 */
#include "scrivlet/core/asset_table.h"

#include <algorithm>

namespace scrivlet {

const EmbeddedAsset* findAsset(AssetTable table, std::string_view path) {
    auto it = std::lower_bound(
        table.begin(), table.end(), path,
        [](const EmbeddedAsset& asset, std::string_view wanted) { return asset.path < wanted; });
    if (it == table.end() || it->path != path) {
        return nullptr;
    }
    return &*it;
}

}  // namespace scrivlet
