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

TEST(AppOrigin, TakesThePathAfterTheAuthority) {
    EXPECT_EQ(requestPathOf("scrivlet://app"), "");
    EXPECT_EQ(requestPathOf("scrivlet://app/"), "/");
    EXPECT_EQ(requestPathOf("scrivlet://app/assets/a.js?v=1#x"), "/assets/a.js?v=1#x");
    EXPECT_EQ(requestPathOf("scrivlet://app?q"), "?q");
}

}  // namespace
}  // namespace scrivlet
