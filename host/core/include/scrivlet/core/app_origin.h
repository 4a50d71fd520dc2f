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

// What follows the authority of a URI: path, query and fragment ("" for "scrivlet://app").
std::string_view requestPathOf(std::string_view uri);

}  // namespace scrivlet
