#include "scrivlet/core/app_origin.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

TEST(AppOrigin, BuildsPageUrls) {
    EXPECT_EQ(appUrl("index.html"), "scrivlet://app/index.html");
    EXPECT_EQ(appUrl(""), "scrivlet://app/");
}

TEST(AppOrigin, RecognisesOnlyThePrivateOrigin) {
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

TEST(AppOrigin, LetsLinksOpenOnlyTheInterfacesOwnPages) {
    struct Case {
        const char* uri;
        bool byUser;
        bool byScript;
    };
    const Case cases[] = {
        {"scrivlet://app/index.html", true, true},
        {"scrivlet://app/index.html#heading-1", true, true},
        {"about:blank", false, true},
        {"about:srcdoc", false, true},
        {"blob:scrivlet://app/5d1c-40a2", false, true},
        {"blob:https://example.com/5d1c", false, false},
        {"https://example.com/", false, false},
        {"file:///home/user/notes.md", false, false},
        {"data:text/html,<p>hi</p>", false, false},
        {"javascript:alert(1)", false, false},
        {"about:blankx", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mayNavigateTo(c.uri, NavigationCause::UserAction), c.byUser) << c.uri;
        EXPECT_EQ(mayNavigateTo(c.uri, NavigationCause::PageScript), c.byScript) << c.uri;
    }
}

TEST(AppOrigin, TakesThePathAfterTheAuthority) {
    EXPECT_EQ(requestPathOf("scrivlet://app"), "");
    EXPECT_EQ(requestPathOf("scrivlet://app/"), "/");
    EXPECT_EQ(requestPathOf("scrivlet://app/assets/a.js?v=1#x"), "/assets/a.js?v=1#x");
    EXPECT_EQ(requestPathOf("scrivlet://app?q"), "?q");
}

}  // namespace
}  // namespace scrivlet
