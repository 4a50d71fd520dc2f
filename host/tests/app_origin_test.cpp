/*
 * Checks the helpers for the app's private origin: building page addresses, recognising that
 * origin, deciding which navigations each cause may make, and taking the path from a request
 * address.
 */
#include "scrivlet/core/app_origin.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

TEST(AppOrigin, BuildsPageUrls) {
    EXPECT_EQ(appUrl("index.html"), "scrivlet://app/index.html");
    EXPECT_EQ(appUrl(""), "scrivlet://app/");
}

TEST(AppOrigin, RecognisesOnlyThePrivateOrigin) {
    // The host must be exactly app, in any letter case of scheme or host. It may be followed by
    // nothing, a path, a query or a fragment. Longer or shorter hosts, another scheme, and the
    // origin embedded in another URL do not count.
    const std::pair<const char*, bool> cases[] = {
        {"scrivlet://app/index.html", true},
        {"scrivlet://app", true},
        {"SCRIVLET://App/x#y", true},
        {"scrivlet://app?x", true},
        {"scrivlet://application/", false},
        {"scrivlet://ap/", false},
        {"scrivlet://evil.example/app/", false},
        {"https://app/", false},
        {"http://example.com/scrivlet://app/", false},
        {"file:///home/user/notes.md", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [uri, expected] : cases) {
        EXPECT_EQ(isAppUrl(uri), expected) << uri;
    }
}

TEST(AppOrigin, NothingButTheHostReplacesTheInterface) {
    constexpr char kLoaded[] = "scrivlet://app/index.html";
    struct Case {
        const char* uri;
        bool byHost;
        bool byUser;
        bool byScript;
    };
    // The host may load any page on the origin. A user action may only follow a fragment of the
    // page loaded now, so #fn-1 on another path fails. Page script may follow that fragment too,
    // and may open about:blank, about:srcdoc and blobs of the app's own origin, but not a
    // lookalike such as about:blankx.
    const Case cases[] = {
        {"scrivlet://app/index.html", true, false, false},  // a reload
        {"scrivlet://app/index.html#fn-1", true, true, true},
        {"scrivlet://app/#fn-1", true, false, false},
        {"scrivlet://app/other.md", true, false, false},  // a relative link
        {"scrivlet://app/", true, false, false},
        {"scrivlet://app/other.md#x", true, false, false},
        {"about:blank", false, false, true},  // the page's own frames
        {"about:srcdoc", false, false, true},
        {"blob:scrivlet://app/5d1c-40a2", false, false, true},
        {"blob:https://example.com/5d1c", false, false, false},
        {"https://example.com/", false, false, false},
        {"file:///home/user/notes.md", false, false, false},
        {"data:text/html,<p>hi</p>", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"about:blankx", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mayNavigateTo(c.uri, NavigationCause::HostLoad, kLoaded), c.byHost) << c.uri;
        EXPECT_EQ(mayNavigateTo(c.uri, NavigationCause::UserAction, kLoaded), c.byUser) << c.uri;
        EXPECT_EQ(mayNavigateTo(c.uri, NavigationCause::PageScript, kLoaded), c.byScript) << c.uri;
    }
    // Before the interface has loaded there is no page whose fragment could be followed.
    EXPECT_FALSE(mayNavigateTo("scrivlet://app/index.html#x", NavigationCause::UserAction, ""));
}

// Everything after the authority is kept, query and fragment included; a bare origin gives an
// empty path.
TEST(AppOrigin, TakesThePathAfterTheAuthority) {
    EXPECT_EQ(requestPathOf("scrivlet://app"), "");
    EXPECT_EQ(requestPathOf("scrivlet://app/"), "/");
    EXPECT_EQ(requestPathOf("scrivlet://app/assets/a.js?v=1#x"), "/assets/a.js?v=1#x");
    EXPECT_EQ(requestPathOf("scrivlet://app?q"), "?q");
}

}  // namespace
}  // namespace scrivlet
