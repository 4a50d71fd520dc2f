#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "glib_ptr.h"
#include "scrivlet/core/bridge_request.h"
#include "scrivlet/core/file_access.h"
#include "scrivlet/core/posted_texts.h"
#include "scrivlet/core/text_copies.h"

namespace scrivlet::gtk {

// The host's own script world: document content and frames cannot reach what runs there.
inline constexpr char kBridgeWorld[] = "scrivlet-bridge";

// The host's services for the interface: the page's requests (dialogs, the question box, whole
// files, the system browser), host events, document images, and the question before the window
// closes with unsaved work. Answers only the interface's own top-level page.
class HostBridge {
  public:
    // Installs the message handler and the page scripts; call before the page loads.
    HostBridge(GtkWindow* window, WebKitWebView* view, WebKitUserContentManager* manager);
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // Sends `name` with a payload (JSON text) to every page listener registered at this moment.
    void emitHostEvent(std::string_view name, std::string_view payloadJson);

    // Whether the page loaded now listens for host event `name`; `listened` is called each time
    // the page starts listening for an event (after every page load, too).
    bool hasHostEventListener(std::string_view name) const;
    void onHostEventListener(std::function<void(std::string_view name)> listened);

  private:
    struct Call;
    static gboolean onMessage(WebKitUserContentManager*, JSCValue* message,
                              WebKitScriptMessageReply* reply, gpointer self);
    static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    void handle(const BridgeRequest& request, Call call);
    bool serve(WebKitURISchemeRequest* request, std::string_view path);
    // Sends a part of a text to the page under `id`: valid UTF-8 without a NUL byte.
    void deliverTextPart(const std::string& id, std::string_view part);
    void askPageBeforeClosing();
    void closeWindow();
    std::vector<std::string> imageFolders() const;
    std::optional<std::string> textOf(const BridgeRequest& request);
    // The request's text, whole: the text itself, or the kept copy it edits.
    Result<std::string> editedText(const BridgeRequest& request);

    // Borrowed: the window owns the view; both outlive the bridge's use of them.
    GtkWindow* window_;
    WebKitWebView* view_;
    WebKitUserContentManager* manager_;
    GObjectPtr<GCancellable> cancellable_;
    gulong messageHandler_ = 0;
    gulong deleteHandler_ = 0;
    // Owned state.
    std::vector<std::string> openDocuments_;             // as the page last reported them
    std::set<std::string> knownPaths_;                   // read or written by the page this run
    std::set<std::string, std::less<>> listenedEvents_;  // of the page loaded now
    PostedTexts postedTexts_{kMaxDocumentBytes};         // large texts awaiting their request
    TextCopies textCopies_;                              // the texts last read or written
    std::function<void(std::string_view)> listened_;
    gulong loadHandler_ = 0;
    bool closing_ = false;
    gint64 closeAskedAt_ = 0;
};

}  // namespace scrivlet::gtk
