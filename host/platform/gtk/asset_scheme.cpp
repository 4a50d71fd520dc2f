/*
 * Serves the app's private URL scheme inside the WebKit process. Each request must be an app URL;
 * it goes first to the handler set with setSchemeHandler, and otherwise its path is resolved in
 * the asset table given at registration. Answers go out through respondWithBytes, which wraps the
 * bytes in a memory stream and sets both the content type and the HTTP headers, or through
 * respondNotFound, which finishes the request with a GIO not-found error. Every request shares the
 * one stored handler.
 */
#include "asset_scheme.h"

#include <libsoup/soup.h>

#include <string>
#include <utility>
#include <vector>

#include "glib_ptr.h"
#include "scrivlet/core/app_origin.h"
#include "scrivlet/core/resolve_asset.h"

namespace scrivlet::gtk {
namespace {

// Hands the decompressed bytes to a stream without copying them again.
GObjectPtr<GInputStream> streamOf(std::vector<std::uint8_t> bytes) {
    // The vector moves to the heap so its buffer stays put. The GBytes free function deletes it
    // when the last reference to the bytes goes, so the stream can outlive this call.
    auto* owned = new std::vector<std::uint8_t>(std::move(bytes));
    GBytes* data = g_bytes_new_with_free_func(
        owned->data(), owned->size(),
        [](gpointer vector) { delete static_cast<std::vector<std::uint8_t>*>(vector); }, owned);
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(data));
    // The stream holds its own reference to the bytes, so this one is dropped.
    g_bytes_unref(data);
    return stream;
}

SchemeHandler& schemeHandler() {
    // Built on first use; while it is empty, requests skip it.
    static SchemeHandler handler;
    return handler;
}

void onSchemeRequest(WebKitURISchemeRequest* request, gpointer tablePointer) {
    const auto& table = *static_cast<const AssetTable*>(tablePointer);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (!isAppUrl(uri)) {
        respondNotFound(request, std::string("not served: ") + uri);
        return;
    }
    // True means the handler has already finished the request.
    if (schemeHandler() && schemeHandler()(request, requestPathOf(uri))) {
        return;
    }
    Result<ServedAsset> asset = resolveAsset(table, requestPathOf(uri));
    if (!asset) {
        respondNotFound(request, asset.error().message);
        return;
    }
    // Copied before `asset` is moved from.
    const std::string mimeType(asset.value().mimeType);
    respondWithBytes(request, std::move(asset).value().bytes, mimeType);
}

}  // namespace

void respondNotFound(WebKitURISchemeRequest* request, const std::string& message) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

void respondWithBytes(WebKitURISchemeRequest* request, std::vector<std::uint8_t> bytes,
                      const std::string& mimeType) {
    const auto size = static_cast<gint64>(bytes.size());
    GObjectPtr<GInputStream> stream = streamOf(std::move(bytes));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), size));
    webkit_uri_scheme_response_set_content_type(response.get(), mimeType.c_str());
    // These headers are the only ones fetch() sees.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mimeType.c_str());
    soup_message_headers_append(headers, "Content-Length", std::to_string(size).c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void setSchemeHandler(SchemeHandler handler) {
    schemeHandler() = std::move(handler);
}

void registerAssetScheme(WebKitWebContext* context, const AssetTable& table) {
    // The const_cast only fits the table into gpointer; onSchemeRequest reads it back as const.
    webkit_web_context_register_uri_scheme(context, kAppScheme, onSchemeRequest,
                                           const_cast<AssetTable*>(&table), nullptr);
}

}  // namespace scrivlet::gtk
