#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/asset_table.h"

namespace scrivlet::gtk {

// Serves the private origin from the asset table, in-process. The table must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const AssetTable& table);

// Requests of the private origin go here first; a handler that answers one returns true. The
// host bridge serves file contents and document images this way.
using SchemeHandler = std::function<bool(WebKitURISchemeRequest*, std::string_view path)>;
void setSchemeHandler(SchemeHandler handler);

// Answers a request with bytes of the given type, or with a "not found" error.
void respondWithBytes(WebKitURISchemeRequest* request, std::vector<std::uint8_t> bytes,
                      const std::string& mimeType);
void respondNotFound(WebKitURISchemeRequest* request, const std::string& message);

}  // namespace scrivlet::gtk
