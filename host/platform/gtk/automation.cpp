/*
 * Opens the web context to WebDriver automation. When a session starts, it gets the package name
 * and version and is told to hand back the one main view whenever the driver asks for a new one.
 */
#include "automation.h"

#include "scrivlet/core/app_info.h"

namespace scrivlet::gtk {
namespace {

// The driver asks for a browsing context; the program has exactly one.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer mainView) {
    // Returns the same view each time, whatever the driver asked for.
    return WEBKIT_WEB_VIEW(mainView);
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer mainView) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, kPackageName);
    webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionPatch);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), mainView);
}

}  // namespace

void allowAutomation(WebKitWebContext* context, WebKitWebView* mainView) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), mainView);
}

}  // namespace scrivlet::gtk
