/*
 * Registers a script that runs at document start in the top frame only, either in the page's own
 * world or in a named isolated world.
 */
#include "page_scripts.h"

namespace scrivlet::gtk {

void addDocumentStartScript(WebKitUserContentManager* manager, const char* source,
                            const char* worldName) {
    WebKitUserScript* script =
        worldName == nullptr
            ? webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
            : webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                               worldName, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    // The manager holds its own reference once the script is added, so the creation reference is
    // released here.
    webkit_user_script_unref(script);
}

}  // namespace scrivlet::gtk
