#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// The interface is served from its own origin, the same on every run so that its storage stays
// attached to it.
inline constexpr char kAppScheme[] = "scrivlet";
inline constexpr char kAppHost[] = "app";

// "scrivlet://app/" followed by the page path.
std::string appUrl(std::string_view page);

// True when the URI belongs to the private origin (scheme and host compared without case).
bool isAppUrl(std::string_view uri);

enum class NavigationCause {
    HostLoad,    // the host itself loads the interface (at start, after a crash)
    UserAction,  // a link, a form, history or reload
    PageScript,  // script, a refresh, a frame's first load
};

// Whether a frame of the web view may load `uri` while `loadedUri` is the interface's address.
// The interface's pages only when the host loads them; afterwards only moves to a fragment of the
// loaded page, so no link, refresh or script in a document can replace the interface. Empty frame
// documents (about:blank, about:srcdoc, blobs of the private origin) when the page's code asks
// for them; a top-level move to one of those is refused by the page's before-unload guard.
bool mayNavigateTo(std::string_view uri, NavigationCause cause, std::string_view loadedUri);

// What follows the authority of a URI: path, query and fragment ("" for "scrivlet://app").
std::string_view requestPathOf(std::string_view uri);

}  // namespace scrivlet
