/*
 * Writes timestamped start-up milestone lines to standard error when SCRIVLET_TRACE_STARTUP is
 * exactly 1. Host code calls traceStartup directly. installPageTrace injects a script in an
 * isolated world, and that script posts page milestones to a message handler that forwards them to
 * traceStartup.
 */
#include "startup_trace.h"

#include <cstdio>
#include <cstring>

#include "page_scripts.h"

namespace scrivlet::gtk {
namespace {

constexpr char kWorld[] = "scrivlet-trace";
// Must match the handler name used in kPageScript and the detailed signal in installPageTrace.
constexpr char kHandler[] = "scrivletTrace";

// Runs in its own world; page events on the window reach its listeners as well.
constexpr char kPageScript[] = R"js((() => {
  const post = (event) => window.webkit.messageHandlers.scrivletTrace.postMessage(event);
  document.addEventListener('DOMContentLoaded', () => post('dom-content-loaded'), { once: true });
  window.addEventListener('preview-updated', () => {
    post('first-preview');
    requestAnimationFrame(() => post('first-preview-frame'));
  }, { once: true });
  // Every change of the editor's text, a document loaded into it included.
  document.addEventListener('input', (event) => {
    if (event.target?.id === 'editor') post('editor-input');
  }, true);
})();)js";

void onTraceMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Messages that are not strings are ignored; the converted string is newly allocated and freed
    // after printing.
    if (jsc_value_is_string(value)) {
        gchar* event = jsc_value_to_string(value);
        traceStartup(event);
        g_free(event);
    }
}

}  // namespace

bool startupTraceEnabled() {
    // Read once and cached for the rest of the process, so a later change of the variable has no
    // effect.
    static const bool enabled = [] {
        const char* value = g_getenv("SCRIVLET_TRACE_STARTUP");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void traceStartup(const char* event) {
    if (startupTraceEnabled()) {
        std::fprintf(stderr, "scrivlet-trace %s %lld\n", event,
                     static_cast<long long>(g_get_real_time()));
    }
}

void installPageTrace(WebKitUserContentManager* manager) {
    if (!startupTraceEnabled()) {
        return;
    }
    g_signal_connect(manager, "script-message-received::scrivletTrace", G_CALLBACK(onTraceMessage),
                     nullptr);
    // Registered in kWorld, so that the trace script, and not the page's own scripts, can post to
    // this handler.
    webkit_user_content_manager_register_script_message_handler_in_world(manager, kHandler, kWorld);
    addDocumentStartScript(manager, kPageScript, kWorld);
}

}  // namespace scrivlet::gtk
