/*
 * Builds and recognises addresses of the private origin and decides which navigations a frame may
 * make. isAppUrl is the shared test: the navigation rule uses it for both the new and the loaded
 * address and for the inside of blob URLs. Scheme and host are compared without case.
 */
#include "scrivlet/core/app_origin.h"

#include <algorithm>
#include <cctype>

namespace scrivlet {
namespace {

// The four-iterator std::equal also demands equal lengths, so "app" never matches "apps". Bytes go
// through unsigned char because tolower is undefined for negative values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string appUrl(std::string_view page) {
    std::string url = std::string(kAppScheme) + "://" + kAppHost + "/";
    url += page;
    return url;
}

bool isAppUrl(std::string_view uri) {
    std::size_t schemeEnd = uri.find("://");
    if (schemeEnd == std::string_view::npos ||
        !equalsIgnoringCase(uri.substr(0, schemeEnd), kAppScheme)) {
        return false;
    }
    std::string_view rest = uri.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return equalsIgnoringCase(authority, kAppHost);
}

bool mayNavigateTo(std::string_view uri, NavigationCause cause, std::string_view loadedUri) {
    if (isAppUrl(uri)) {
        if (cause == NavigationCause::HostLoad) {
            return true;
        }
        // A fragment of the loaded page scrolls it; anything else would load a new one.
        const std::size_t hash = uri.find('#');
        return hash != std::string_view::npos && isAppUrl(loadedUri) &&
               uri.substr(0, hash) == loadedUri.substr(0, loadedUri.find('#'));
    }
    if (cause != NavigationCause::PageScript) {
        return false;
    }
    constexpr std::string_view kBlob = "blob:";
    if (uri.starts_with(kBlob)) {
        // A blob passes only when what follows "blob:" is itself a private-origin URL.
        return isAppUrl(uri.substr(kBlob.size()));
    }
    return uri == "about:blank" || uri == "about:srcdoc";
}

std::string_view requestPathOf(std::string_view uri) {
    std::size_t schemeEnd = uri.find("://");
    if (schemeEnd == std::string_view::npos) {
        // Text without "://" is taken as a path already and returned whole.
        return uri;
    }
    std::string_view rest = uri.substr(schemeEnd + 3);
    std::size_t pathStart = rest.find_first_of("/?#");
    return pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
}

}  // namespace scrivlet
