#include "web_view_guards.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "file_dialogs.h"
#include "glib_ptr.h"
#include "host_bridge.h"
#include "scrivlet/core/app_info.h"
#include "scrivlet/core/app_origin.h"
#include "scrivlet/core/json.h"
#include "web_context.h"

namespace scrivlet::gtk {
namespace {

// Crash reloads allowed in one run; after that the view is left alone (a page that kills its
// process on every load would otherwise spin).
constexpr int kMaxCrashReloads = 3;

// An empty document may fill a frame of the page's own, or replace the whole interface when a
// document's refresh points there: the bridge's watcher in the page knows which refreshes it saw.
void decideEmptyDocument(WebKitWebView* view, WebKitPolicyDecision* decision, const char* uri) {
    const std::string script = "scrivletTakeRefresh(" + jsonQuote(uri) + ")";
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, kBridgeWorld, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            GObjectPtr<WebKitPolicyDecision> pending(WEBKIT_POLICY_DECISION(data));
            GError* error = nullptr;
            JSCValue* seen =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            GErrorPtr owned(error);
            if (seen != nullptr && jsc_value_to_boolean(seen)) {
                webkit_policy_decision_ignore(pending.get());
            } else {
                webkit_policy_decision_use(pending.get());
            }
            if (seen != nullptr) {
                g_object_unref(seen);
            }
        },
        g_object_ref(decision));
}

// What the guards remember per view.
struct GuardState {
    int crashReloads = 0;
    bool hostLoadPending = true;  // the interface's first load is the host's own
};

gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return FALSE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(navigation);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    auto& state = *static_cast<GuardState*>(data);
    NavigationCause cause =
        webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER
            ? NavigationCause::PageScript
            : NavigationCause::UserAction;
    if (state.hostLoadPending && isAppUrl(uri)) {
        state.hostLoadPending = false;
        cause = NavigationCause::HostLoad;
    }
    const char* loaded = webkit_web_view_get_uri(view);
    // Document links, refreshes and dropped files must never replace the interface.
    if (!mayNavigateTo(uri, cause, loaded != nullptr ? loaded : "")) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (!isAppUrl(uri)) {
        decideEmptyDocument(view, decision, uri);
        return TRUE;
    }
    return FALSE;
}

// Zoom stays at 100 %: the interface sizes its own text and uses Ctrl with plus and minus for it.
// The web view binds no zoom keys or wheel gestures itself, so those reach the page untouched;
// this pin catches any other path that would change the level.
void onZoomChanged(WebKitWebView* view, GParamSpec*, gpointer) {
    if (webkit_web_view_get_zoom_level(view) != 1.0) {
        webkit_web_view_set_zoom_level(view, 1.0);
    }
}

bool isBrowserAction(WebKitContextMenuAction action) {
    static constexpr std::array kBrowserActions{
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
        WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
    };
    return std::find(kBrowserActions.begin(), kBrowserActions.end(), action) !=
           kBrowserActions.end();
}

bool isSeparator(WebKitContextMenuItem* item) {
    return webkit_context_menu_item_is_separator(item) != FALSE;
}

// Drops navigation, reload and download entries (a reload would lose unsaved work), then the
// separators left at the ends or doubled. An emptied menu is not shown.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
    std::vector<WebKitContextMenuItem*> kept;
    for (GList* node = webkit_context_menu_get_items(menu); node != nullptr; node = node->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        if (!isBrowserAction(webkit_context_menu_item_get_stock_action(item))) {
            kept.push_back(item);
        }
    }
    std::vector<WebKitContextMenuItem*> tidy;
    for (WebKitContextMenuItem* item : kept) {
        if (isSeparator(item) && (tidy.empty() || isSeparator(tidy.back()))) {
            continue;
        }
        tidy.push_back(item);
    }
    while (!tidy.empty() && isSeparator(tidy.back())) {
        tidy.pop_back();
    }
    for (WebKitContextMenuItem* item : tidy) {
        g_object_ref(item);
    }
    webkit_context_menu_remove_all(menu);
    for (WebKitContextMenuItem* item : tidy) {
        webkit_context_menu_append(menu, item);
        g_object_unref(item);
    }
    return tidy.empty() ? TRUE : FALSE;
}

void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                            gpointer data) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
        return;
    }
    auto& state = *static_cast<GuardState*>(data);
    int& count = state.crashReloads;
    std::fprintf(stderr, "Scrivlet: the web process ended unexpectedly (%s)\n",
                 reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "out of memory" : "crash");
    if (++count <= kMaxCrashReloads) {
        state.hostLoadPending = true;
        webkit_web_view_reload(view);
        return;
    }
    // A dead page cannot answer the close question: say where the text is kept, then end.
    GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (!GTK_IS_WINDOW(window)) {
        return;
    }
    const std::string message =
        "The Scrivlet interface stopped working and could not be restarted. "
        "Unsaved text is kept in recovery copies in " +
        recoveryFolder() + " and opens again at the next start.";
    showMessageBox(GTK_WINDOW(window), kProductName, message,
                   [window = GTK_WIDGET(g_object_ref(window))] {
                       gtk_widget_destroy(window);
                       g_object_unref(window);
                   });
}

}  // namespace

void guardWebView(WebKitWebView* view) {
    auto* state = new GuardState();
    g_object_set_data_full(G_OBJECT(view), "scrivlet-guard-state", state,
                           [](gpointer data) { delete static_cast<GuardState*>(data); });
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), state);
    g_signal_connect(view, "notify::zoom-level", G_CALLBACK(onZoomChanged), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), state);
}

}  // namespace scrivlet::gtk
