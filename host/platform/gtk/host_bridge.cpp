#include "host_bridge.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "asset_scheme.h"
#include "dialog_seam.h"
#include "file_dialogs.h"
#include "generated/page_script_sources.h"
#include "page_scripts.h"
#include "scrivlet/core/app_info.h"
#include "scrivlet/core/app_origin.h"
#include "scrivlet/core/document_image.h"
#include "scrivlet/core/file_access.h"
#include "scrivlet/core/json.h"
#include "scrivlet/core/large_buffers.h"
#include "scrivlet/core/posted_texts.h"
#include "scrivlet/core/recovery_copies.h"
#include "scrivlet/core/utf8.h"
#include "web_context.h"

namespace scrivlet::gtk {
namespace {

constexpr char kHandlerName[] = "scrivletBridge";
// A page that has not answered whether it may close by then is taken to be stuck.
constexpr gint64 kCloseAnswerTimeoutUs = 5 * G_USEC_PER_SEC;

std::string stampJson(const FileStamp& stamp) {
    // Nanoseconds exceed what a page number holds exactly: sent as text.
    return "{\"modified\":" + jsonQuote(std::to_string(stamp.modifiedNs)) +
           ",\"size\":" + std::to_string(stamp.size) + "}";
}

// A text's file stamp, with the id of the host's copy of the text (the base of a later edit).
std::string writtenJson(const FileStamp& stamp, std::uint64_t copy) {
    return "{\"stamp\":" + stampJson(stamp) + ",\"copy\":" + std::to_string(copy) + "}";
}

// A read text's answer: as a written one's, with the number of parts the text was sent in.
std::string readJson(const FileStamp& stamp, std::uint64_t copy, std::size_t parts) {
    std::string json = writtenJson(stamp, copy);
    json.pop_back();
    return json + ",\"parts\":" + std::to_string(parts) + "}";
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string pathPart(std::string_view requestPath) {
    return std::string(requestPath.substr(0, requestPath.find_first_of("?#")));
}

constexpr char kTooLarge[] = "bridge: the text is larger than 64 MB";

// A posted text's body, up to the size of the largest document; an error message otherwise.
Result<std::string> readPostedBody(WebKitURISchemeRequest* request) {
    if (g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") != 0) {
        return Error{"bridge: a text is posted"};
    }
    GObjectPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
    if (!body) {
        return std::string();
    }
    Result<std::string> text = readToEnd(
        [&body](std::span<char> into) -> Result<std::size_t> {
            GError* error = nullptr;
            const gssize got =
                g_input_stream_read(body.get(), into.data(), into.size(), nullptr, &error);
            if (got < 0) {
                GErrorPtr owned(error);
                return Error{owned->message};
            }
            return static_cast<std::size_t>(got);
        },
        static_cast<std::size_t>(kMaxDocumentBytes));
    if (!text) {
        return Error{"bridge: the posted text was cut short: " + text.error().message};
    }
    if (std::cmp_greater(text.value().size(), kMaxDocumentBytes)) {
        return Error{kTooLarge};
    }
    return text;
}

constexpr char kLostText[] = "bridge: the posted text of this request was lost";

}  // namespace

// One request waiting for its answer; copies share the reply, which is given once.
struct HostBridge::Call {
    std::shared_ptr<WebKitScriptMessageReply> reply;
    std::shared_ptr<JSCContext> context;

    void answer(const std::string& json) const {
        JSCValue* value = jsc_value_new_string(context.get(), json.c_str());
        webkit_script_message_reply_return_value(reply.get(), value);
        g_object_unref(value);
    }
    void succeed(const std::string& valueJson) const {
        answer("{\"ok\":true,\"value\":" + valueJson + "}");
    }
    void fail(const std::string& message) const {
        answer("{\"ok\":false,\"error\":" + jsonQuote(message) + "}");
    }
};

HostBridge::HostBridge(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* manager)
    : window_(window), view_(view), manager_(manager), cancellable_(g_cancellable_new()) {
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                           kBridgeWorld);
    messageHandler_ = g_signal_connect(
        manager, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
        G_CALLBACK(onMessage), this);
    // The bridge first, then the services' own scripts, all before the page's.
    addDocumentStartScript(manager, kBridgeScript, nullptr);
    addDocumentStartScript(manager, kBridgeRelayScript, kBridgeWorld);
    addDocumentStartScript(manager, kLinkHandoffScript, nullptr);
    addDocumentStartScript(manager, kAlertBoxScript, nullptr);
    deleteHandler_ = g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), this);
    loadHandler_ = g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    setSchemeHandler([this](WebKitURISchemeRequest* request, std::string_view path) {
        return serve(request, path);
    });
}

HostBridge::~HostBridge() {
    g_cancellable_cancel(cancellable_.get());
    setSchemeHandler(nullptr);
    g_signal_handler_disconnect(manager_, messageHandler_);
    webkit_user_content_manager_unregister_script_message_handler_in_world(manager_, kHandlerName,
                                                                           kBridgeWorld);
    if (GTK_IS_WINDOW(window_)) {
        g_signal_handler_disconnect(window_, deleteHandler_);
    }
    if (WEBKIT_IS_WEB_VIEW(view_)) {
        g_signal_handler_disconnect(view_, loadHandler_);
    }
}

gboolean HostBridge::onMessage(WebKitUserContentManager*, JSCValue* message,
                               WebKitScriptMessageReply* reply, gpointer self) {
    auto& bridge = *static_cast<HostBridge*>(self);
    webkit_script_message_reply_ref(reply);
    Call call{
        std::shared_ptr<WebKitScriptMessageReply>(reply, webkit_script_message_reply_unref),
        std::shared_ptr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
                                    g_object_unref),
    };
    // Only the interface itself, loaded in the top frame, is answered.
    const char* uri = webkit_web_view_get_uri(bridge.view_);
    if (uri == nullptr || !isAppUrl(uri) || !jsc_value_is_string(message)) {
        call.fail("bridge: not available here");
        return TRUE;
    }
    GCharPtr text(jsc_value_to_string(message));
    Result<BridgeRequest> request = decodeBridgeRequest(text.get());
    if (!request) {
        call.fail(request.error().message);
        return TRUE;
    }
    try {
        bridge.handle(request.value(), call);
    } catch (const std::exception& error) {
        call.fail(std::string("bridge: ") + error.what());
    }
    return TRUE;
}

void HostBridge::handle(const BridgeRequest& request, Call call) {
    const auto pathAnswer = [call](std::optional<std::string> path) {
        call.succeed(path ? jsonQuote(*path) : "null");
    };
    switch (request.op) {
        case BridgeOp::PickFileToOpen:
            pickFileToOpen(window_, request.filters, pathAnswer);
            return;
        case BridgeOp::PickFileToSave:
            pickFileToSave(window_, request.defaultPath, request.filters, pathAnswer);
            return;
        case BridgeOp::ConfirmWithHost:
            askYesNo(window_, request.title.empty() ? kProductName : request.title, request.text,
                     request.kind, [call](bool yes) { call.succeed(yes ? "true" : "false"); });
            return;
        case BridgeOp::ShowMessage:
            showMessageBox(window_, kProductName, request.text, [call] { call.succeed("null"); });
            return;
        case BridgeOp::ReadTextFromPath: {
            // The text goes as it is read; on a failure, the page drops the parts it got.
            std::size_t parts = 0;
            Result<DocumentText> read = readDocumentText(request.path, [&](std::string_view part) {
                deliverTextPart(request.textId, part);
                ++parts;
            });
            if (!read) {
                call.fail(read.error().message);
                return;
            }
            knownPaths_.insert(request.path);
            // Kept, so that a later save can send only what changed since.
            const std::uint64_t copy = textCopies_.keep(request.path, std::move(read.value().text));
            // The answer reaches the page after the parts sent before it, and the page checks
            // that all of them came.
            call.succeed(readJson(read.value().stamp, copy, parts));
            return;
        }
        case BridgeOp::WriteTextToPath: {
            Result<std::string> text = editedText(request);
            if (!text) {
                call.fail(text.error().message);
                return;
            }
            Result<FileStamp> written = writeFileAtomically(request.path, bytesOf(text.value()));
            if (!written) {
                call.fail(written.error().message);
                return;
            }
            knownPaths_.insert(request.path);
            const std::uint64_t copy = textCopies_.keep(request.path, std::move(text).value());
            call.succeed(writtenJson(written.value(), copy));
            return;
        }
        case BridgeOp::WriteBytesToPath: {
            Result<FileStamp> written = writeFileAtomically(request.path, request.bytes);
            if (!written) {
                call.fail(written.error().message);
                return;
            }
            knownPaths_.insert(request.path);
            call.succeed(stampJson(written.value()));
            return;
        }
        case BridgeOp::OpenInSystemBrowser: {
            if (DialogSeam::active()) {
                DialogSeam::log("{\"opened\":" + jsonQuote(request.url) + "}");
                call.succeed("null");
                return;
            }
            GError* error = nullptr;
            if (!g_app_info_launch_default_for_uri(request.url.c_str(), nullptr, &error)) {
                GErrorPtr owned(error);
                call.fail("cannot open " + request.url + ": " +
                          (owned ? owned->message : "no application handles it"));
                return;
            }
            call.succeed("null");
            return;
        }
        case BridgeOp::FileStamp: {
            const std::optional<FileStamp> stamp = stampOf(request.path);
            call.succeed(stamp ? stampJson(*stamp) : "null");
            return;
        }
        case BridgeOp::SetOpenDocuments:
            openDocuments_ = request.paths;
            textCopies_.keepOnly(openDocuments_);
            call.succeed("null");
            return;
        case BridgeOp::CloseWindow:
            call.succeed("null");
            closeWindow();
            return;
        case BridgeOp::KeepRecoveryCopy: {
            Result<std::string> text = editedText(request);
            if (!text) {
                call.fail(text.error().message);
                return;
            }
            RecoveryCopy copy{.id = request.recoveryId,
                              .path = request.path,
                              .name = request.name,
                              .text = std::move(text).value()};
            Result<FileStamp> kept = keepRecoveryCopy(recoveryFolder(), copy);
            if (!kept) {
                call.fail(kept.error().message);
                return;
            }
            const std::uint64_t id =
                textCopies_.keep(recoveryCopyKey(request.recoveryId), std::move(copy.text));
            call.succeed("{\"copy\":" + std::to_string(id) + "}");
            return;
        }
        case BridgeOp::DropRecoveryCopy: {
            textCopies_.forget(recoveryCopyKey(request.recoveryId));
            Result<bool> dropped = dropRecoveryCopy(recoveryFolder(), request.recoveryId);
            if (!dropped) {
                call.fail(dropped.error().message);
                return;
            }
            call.succeed("null");
            return;
        }
        case BridgeOp::ReadRecoveryCopies: {
            std::string list = "[";
            for (const RecoveryCopy& copy : readRecoveryCopies(recoveryFolder())) {
                // Their files may serve images to the restored tabs.
                if (!copy.path.empty()) {
                    knownPaths_.insert(copy.path);
                }
                if (list.size() > 1) {
                    list += ',';
                }
                list += recoveryCopyJson(copy);
            }
            list += ']';
            call.succeed(list);
            return;
        }
        case BridgeOp::Listen:
            listenedEvents_.insert(request.event);
            call.succeed("null");
            if (listened_) {
                listened_(request.event);
            }
            return;
    }
}

// The request's text: its own, or the one posted under its id (valid UTF-8 either way).
std::optional<std::string> HostBridge::textOf(const BridgeRequest& request) {
    if (request.textId.empty()) {
        return request.text;
    }
    std::optional<std::string> posted = postedTexts_.take(request.textId);
    if (!posted) {
        return std::nullopt;
    }
    return toValidUtf8(std::move(*posted));
}

Result<std::string> HostBridge::editedText(const BridgeRequest& request) {
    std::optional<std::string> text = textOf(request);
    if (!text) {
        return Error{kLostText};
    }
    if (request.edit) {
        return textCopies_.apply(*request.edit, *text);
    }
    return std::move(*text);
}

// Image folders: those of documents open in a tab that this run read or wrote itself, so the
// page cannot name a folder it never opened.
std::vector<std::string> HostBridge::imageFolders() const {
    std::vector<std::string> documents;
    std::copy_if(openDocuments_.begin(), openDocuments_.end(), std::back_inserter(documents),
                 [this](const std::string& path) { return knownPaths_.contains(path); });
    return documents;
}

bool HostBridge::serve(WebKitURISchemeRequest* request, std::string_view requestPath) {
    const std::string path = pathPart(requestPath);
    if (path.starts_with(kPostedTextPrefix)) {
        const std::optional<PostedPart> part = postedPartOf(path);
        Result<std::string> body =
            part ? readPostedBody(request) : Error{"bridge: not a text part"};
        if (!body) {
            respondNotFound(request, body.error().message);
            return true;
        }
        if (!postedTexts_.put(*part, std::move(body).value())) {
            respondNotFound(request, kTooLarge);
            return true;
        }
        respondWithBytes(request, {}, "text/plain");
        return true;
    }
    if (path.starts_with(kDocumentImagePrefix)) {
        GCharPtr decoded(
            g_uri_unescape_string(path.c_str() + kDocumentImagePrefix.size() - 1, nullptr));
        if (!decoded) {
            respondNotFound(request, "not an image path");
            return true;
        }
        Result<DocumentImage> image = readDocumentImage(decoded.get(), imageFolders());
        if (!image) {
            respondNotFound(request, image.error().message);
            return true;
        }
        const std::string type(image.value().mimeType);
        respondWithBytes(request, std::move(image.value().bytes), type);
        return true;
    }
    return false;
}

namespace {

// A part that does not reach the page is missing there, which the page tells: only logged here.
void onPartDelivered(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view),
                                                                            result, &error);
    GErrorPtr owned(error);
    if (value != nullptr) {
        g_object_unref(value);
    }
    if (owned && !g_error_matches(owned.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_warning("bridge: a part of a text did not reach the page: %s", owned->message);
    }
}

// A part as a string value, without a copy: the value owns it from here. Trusted, for the part is
// valid UTF-8 (a document's decoded text, cut between characters) without a NUL byte.
GVariant* takeAsStringValue(std::string part) {
    auto* owned = new std::string(std::move(part));
    return g_variant_new_from_data(
        G_VARIANT_TYPE_STRING, owned->c_str(), owned->size() + 1, TRUE,
        [](gpointer string) { delete static_cast<std::string*>(string); }, owned);
}

}  // namespace

// A document's text goes to the page in parts as the file is read, each a function argument (a
// reply or a response body carries ten megabytes several times slower), tagged with the id the
// page chose. While the page makes the editor's lines of one part, the next is read and on its
// way: a 10 MB text is in the editor in about half the time it took in one piece.
void HostBridge::deliverTextPart(const std::string& id, std::string_view part) {
    constexpr char kDeliver[] =
        "document.dispatchEvent(new MessageEvent('scrivlet-bridge-text', "
        "{ data: text, lastEventId: id })); return true;";
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert_value(&arguments, "id", g_variant_new_string(id.c_str()));
    g_variant_dict_insert_value(&arguments, "text", takeAsStringValue(std::string(part)));
    webkit_web_view_call_async_javascript_function(
        view_, kDeliver, -1, g_variant_dict_end(&arguments), kBridgeWorld, nullptr,
        cancellable_.get(), onPartDelivered, nullptr);
}

bool HostBridge::hasHostEventListener(std::string_view name) const {
    return listenedEvents_.contains(name);
}

void HostBridge::onHostEventListener(std::function<void(std::string_view name)> listened) {
    listened_ = std::move(listened);
}

// A new page has no listeners until it registers them again.
void HostBridge::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        static_cast<HostBridge*>(self)->listenedEvents_.clear();
    }
}

void HostBridge::emitHostEvent(std::string_view name, std::string_view payloadJson) {
    const std::string event =
        "{\"name\":" + jsonQuote(name) + ",\"payload\":" + std::string(payloadJson) + "}";
    const std::string script =
        "document.dispatchEvent(new CustomEvent('scrivlet-host-event', { detail: " +
        jsonQuote(event) + " }));";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, kBridgeWorld, nullptr, nullptr,
                                        nullptr, nullptr);
}

gboolean HostBridge::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
    auto& bridge = *static_cast<HostBridge*>(self);
    if (bridge.closing_) {
        return FALSE;
    }
    const gint64 now = g_get_monotonic_time();
    if (bridge.closeAskedAt_ != 0) {
        // Still waiting for the page; if it is stuck, do not keep the user from closing.
        return now - bridge.closeAskedAt_ < kCloseAnswerTimeoutUs ? TRUE : FALSE;
    }
    bridge.closeAskedAt_ = now;
    bridge.askPageBeforeClosing();
    return TRUE;
}

// The page cancels the event when a tab holds unsaved work; it then asks the user and calls
// closeWindow itself if the answer is yes.
void HostBridge::askPageBeforeClosing() {
    constexpr char kScript[] =
        "document.dispatchEvent(new CustomEvent('scrivlet-close-request', { cancelable: true }))";
    webkit_web_view_evaluate_javascript(
        view_, kScript, -1, kBridgeWorld, nullptr, cancellable_.get(),
        [](GObject* view, GAsyncResult* result, gpointer self) {
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
            GErrorPtr owned(error);
            if (owned && g_error_matches(owned.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
                return;
            }
            auto& bridge = *static_cast<HostBridge*>(self);
            bridge.closeAskedAt_ = 0;
            const bool mayClose = value == nullptr || jsc_value_to_boolean(value);
            if (value != nullptr) {
                g_object_unref(value);
            }
            if (mayClose) {
                bridge.closeWindow();
            }
        },
        this);
}

void HostBridge::closeWindow() {
    closing_ = true;
    // After the reply has gone out; the window's destruction ends the program.
    g_idle_add(
        [](gpointer window) {
            gtk_window_close(GTK_WINDOW(window));
            g_object_unref(window);
            return G_SOURCE_REMOVE;
        },
        g_object_ref(window_));
}

}  // namespace scrivlet::gtk
