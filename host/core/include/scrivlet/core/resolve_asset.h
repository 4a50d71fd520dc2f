#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/asset_table.h"
#include "scrivlet/core/result.h"

namespace scrivlet {

struct ServedAsset {
    std::string path;  // the table entry that answered
    std::vector<std::uint8_t> bytes;
    std::string_view mimeType;
};

// Decodes %XX escapes; anything that is not a complete escape stays as it is.
std::string percentDecode(std::string_view text);

// Answers a request path of the private origin from the table. Paths that name no file fall back
// to the page itself, so the only failure is a table without "/index.html" (or a damaged entry).
Result<ServedAsset> resolveAsset(AssetTable table, std::string_view requestPath);

}  // namespace scrivlet
