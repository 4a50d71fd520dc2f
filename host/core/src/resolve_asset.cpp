/*
 * Serves embedded files for a request path. The path loses its query and fragment and one trailing
 * slash, is percent-decoded and gets backslashes turned into slashes. The key is then looked up
 * with fallbacks ending at /index.html. The found asset is Brotli-decompressed to its recorded
 * size and given a MIME type from its bytes and path.
 */
#include "scrivlet/core/resolve_asset.h"

#include <algorithm>
#include <array>
#include <optional>

#include "scrivlet/core/brotli.h"
#include "scrivlet/core/mime_type.h"

namespace scrivlet {
namespace {

// Returns the value of one hex digit of either case, or nullopt for any other character.
std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// Steps 1 and 2 of serving: the table key of the request, before any fallback.
std::string tableKeyOf(std::string_view requestPath) {
    // For example, "/docs/?x=1" becomes "/docs", and "/" or "" becomes "/index.html". Decoding
    // happens after this split, so an encoded "%3F" stays part of the path.
    requestPath = requestPath.substr(0, requestPath.find_first_of("?#"));
    if (requestPath.ends_with('/')) {
        requestPath.remove_suffix(1);
    }
    std::string path = percentDecode(requestPath);
    if (path.empty()) {
        return "/index.html";
    }
    if (path.starts_with('/')) {
        path.erase(0, 1);
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    return "/" + path;
}

// "/about" tries "/about", "/about.html", "/about/index.html", then "/index.html". An unknown path
// falls back to the index whenever one exists.
const EmbeddedAsset* findWithFallbacks(AssetTable table, const std::string& key) {
    const std::array candidates{key, key + ".html", key + "/index.html",
                                std::string("/index.html")};
    for (const std::string& candidate : candidates) {
        if (const EmbeddedAsset* asset = findAsset(table, candidate)) {
            return asset;
        }
    }
    return nullptr;
}

}  // namespace

// "%41" becomes 'A'. A '%' without two hex digits after it, as in "%zz" or a trailing "%4", is
// kept as it is.
std::string percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            std::optional<int> high = hexValue(text[i + 1]);
            std::optional<int> low = hexValue(text[i + 2]);
            if (high && low) {
                decoded.push_back(static_cast<char>(*high * 16 + *low));
                i += 2;
                continue;
            }
        }
        decoded.push_back(text[i]);
    }
    return decoded;
}

// Fails only when no candidate, not even /index.html, is in the table, or when decompression
// fails. The error then names the asset path.
Result<ServedAsset> resolveAsset(AssetTable table, std::string_view requestPath) {
    const EmbeddedAsset* asset = findWithFallbacks(table, tableKeyOf(requestPath));
    if (asset == nullptr) {
        return Error{"not found: " + std::string(requestPath)};
    }
    auto bytes = decompressBrotli(asset->brotli, asset->size);
    if (!bytes) {
        return Error{std::string(asset->path) + ": " + bytes.error().message};
    }
    std::string_view mimeType = mimeTypeFor(asset->path, bytes.value());
    return ServedAsset{std::string(asset->path), std::move(bytes).value(), mimeType};
}

}  // namespace scrivlet
