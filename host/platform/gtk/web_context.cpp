#include "web_context.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "asset_scheme.h"
#include "scrivlet/core/app_info.h"

namespace scrivlet::gtk {
namespace {

Result<std::string> ensureFolder(const char* base) {
    GCharPtr path(g_build_filename(base, APP_IDENTIFIER, nullptr));
    if (g_mkdir_with_parents(path.get(), 0700) != 0) {
        return Error{std::string("cannot create the folder ") + path.get() + ": " +
                     std::strerror(errno)};
    }
    return std::string(path.get());
}

}  // namespace

void preferSoftwareFrames() {
    // The page is painted on the CPU (the view's acceleration policy is NEVER), so handing frames
    // over as DMA-BUFs only adds GPU buffer set-up to every start (150-300 ms under Xvfb). A value
    // set by the user wins.
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

Result<GObjectPtr<WebKitWebContext>> createWebContext(const AssetTable& assets) {
    Result<std::string> dataFolder = ensureFolder(g_get_user_data_dir());
    if (!dataFolder) {
        return dataFolder.error();
    }
    Result<std::string> cacheFolder = ensureFolder(g_get_user_cache_dir());
    if (!cacheFolder) {
        return cacheFolder.error();
    }
    GObjectPtr<WebKitWebsiteDataManager> dataManager(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
        WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", dataFolder.value().c_str(),
        "base-cache-directory", cacheFolder.value().c_str(), nullptr)));
    GObjectPtr<WebKitWebContext> context(
        webkit_web_context_new_with_website_data_manager(dataManager.get()));
    // Everything comes from the executable: the page needs no HTTP or back-forward cache.
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    registerAssetScheme(context.get(), assets);
    return context;
}

std::string recoveryFolder() {
    GCharPtr path(g_build_filename(g_get_user_data_dir(), APP_IDENTIFIER, "recovery", nullptr));
    return path.get();
}

}  // namespace scrivlet::gtk
