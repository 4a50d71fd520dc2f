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
    UserAction,  // a link, a form, history or reload
    PageScript,  // the interface's own code, a frame's first load
};

// Whether the web view may load a document from this URI, in any frame. The interface's own pages
// always; empty frame documents (about:blank, about:srcdoc, blobs of the private origin) only when
// the page's code asks for them, so that a link in a document can never replace the interface.
bool mayNavigateTo(std::string_view uri, NavigationCause cause);

// What follows the authority of a URI: path, query and fragment ("" for "scrivlet://app").
std::string_view requestPathOf(std::string_view uri);

}  // namespace scrivlet
