/*
 * Tests resolveAsset, which maps a request path to an entry of the embedded asset table and
 * returns its Brotli-decoded bytes, the served path and the MIME type, using the fixture table
 * from embeddedAssets. A request first loses its query and fragment. It is then percent-decoded,
 * with backslashes taken as slashes, and one trailing slash is dropped. Fallbacks are tried next,
 * and anything still unmatched gets /index.html. Only a missing page or a damaged entry gives an
 * error. The file also checks percentDecode alone, and that the table is sorted with findAsset
 * matching paths exactly, letter case and escapes included.
 */
#include "scrivlet/core/resolve_asset.h"

#include <gtest/gtest.h>

#include <string>

#include "embedded_assets.h"

namespace scrivlet {
namespace {

// request is the raw path as asked for; servedPath is the table entry expected to answer it.
struct ServeCase {
    const char* request;
    const char* servedPath;
    const char* mimeType;
};

class ResolveAssetTest : public testing::TestWithParam<ServeCase> {};

TEST_P(ResolveAssetTest, ServesTheExpectedAsset) {
    const ServeCase& c = GetParam();
    Result<ServedAsset> asset = resolveAsset(embeddedAssets(), c.request);
    ASSERT_TRUE(asset.ok()) << asset.error().message;
    EXPECT_EQ(asset.value().path, c.servedPath);
    EXPECT_EQ(asset.value().mimeType, c.mimeType);
    EXPECT_FALSE(asset.value().bytes.empty());
}

// The fallbacks shown are <path>.html and <path>/index.html. The query in /?x=/assets/... is cut
// off before lookup, so the root page is served. %2F and %5C decode to separators, so an encoded
// slash reaches nested files.
INSTANTIATE_TEST_SUITE_P(
    Requests, ResolveAssetTest,
    testing::Values(
        // The bare origin and the root serve the page.
        ServeCase{"", "/index.html", "text/html"}, ServeCase{"/", "/index.html", "text/html"},
        ServeCase{"/index.html", "/index.html", "text/html"},
        // Query and fragment are dropped.
        ServeCase{"/assets/index-abc123.js?v=3", "/assets/index-abc123.js", "text/javascript"},
        ServeCase{"/assets/index-abc123.js#top", "/assets/index-abc123.js", "text/javascript"},
        ServeCase{"/?x=/assets/index-abc123.js", "/index.html", "text/html"},
        ServeCase{"/assets/index-abc123.css", "/assets/index-abc123.css", "text/css"},
        // One trailing slash is dropped, then the fallbacks apply.
        ServeCase{"/about/", "/about.html", "text/html"},
        ServeCase{"/guide/", "/guide/index.html", "text/html"},
        ServeCase{"/guide", "/guide/index.html", "text/html"},
        ServeCase{"/about", "/about.html", "text/html"},
        // Percent-decoding finds the asset whose decoded path matches.
        ServeCase{"/docs/read%20me.txt", "/docs/read me.txt", "text/plain"},
        ServeCase{"/%61ssets/index-abc123.js", "/assets/index-abc123.js", "text/javascript"},
        ServeCase{"/docs%2Fdata.json", "/docs/data.json", "application/json"},
        // Backslashes count as slashes.
        ServeCase{"/assets\\render-def456.js", "/assets/render-def456.js", "text/javascript"},
        ServeCase{"/docs%5Cdata.json", "/docs/data.json", "application/json"},
        // Whatever names no file shows the page.
        ServeCase{"/no/such/file.js", "/index.html", "text/html"},
        ServeCase{"/assets/", "/index.html", "text/html"},
        ServeCase{"/bad%zzescape", "/index.html", "text/html"},
        ServeCase{"/../../etc/passwd", "/index.html", "text/html"}));

TEST(ResolveAsset, ServesTheFilesExactBytes) {
    Result<ServedAsset> asset = resolveAsset(embeddedAssets(), "/docs/read%20me.txt");
    ASSERT_TRUE(asset.ok());
    const std::string text(asset.value().bytes.begin(), asset.value().bytes.end());
    EXPECT_EQ(text, "plain text with a space in its name\n");
}

TEST(ResolveAsset, FailsWhenThePageItselfIsMissing) {
    const AssetTable all = embeddedAssets();
    // The fixture's only entry after "/guide/index.html" is "/index.html"; leave it out.
    std::vector<EmbeddedAsset> withoutPage;
    for (const EmbeddedAsset& asset : all) {
        if (asset.path != "/index.html") {
            withoutPage.push_back(asset);
        }
    }
    Result<ServedAsset> missing = resolveAsset(withoutPage, "/nothing");
    ASSERT_FALSE(missing.ok());
    // The error names the request as it was given.
    EXPECT_EQ(missing.error().message, "not found: /nothing");
    EXPECT_TRUE(resolveAsset(withoutPage, "/about").ok());
}

TEST(ResolveAsset, ReportsADamagedEntry) {
    // Bytes that do not decode, so serving the entry fails and the error names its path.
    const std::uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff};
    const EmbeddedAsset broken[] = {{"/index.html", garbage, 10}};
    Result<ServedAsset> asset = resolveAsset(broken, "/");
    ASSERT_FALSE(asset.ok());
    EXPECT_EQ(asset.error().message, "/index.html: damaged Brotli data");
}

TEST(PercentDecode, DecodesCompleteEscapesOnly) {
    // %2f decodes in lower case too. A % not followed by two hex digits stays as written and
    // decoding goes on after it, so %g1%41 gives %g1A. + is not turned into a space.
    EXPECT_EQ(percentDecode("a%20b%2fc"), "a b/c");
    EXPECT_EQ(percentDecode("%C3%A9t%C3%A9"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(percentDecode("100%"), "100%");
    EXPECT_EQ(percentDecode("%4"), "%4");
    EXPECT_EQ(percentDecode("%g1%41"), "%g1A");
    EXPECT_EQ(percentDecode("a+b"), "a+b");
}

TEST(EmbeddedTable, HoldsEveryFixtureFileSortedByPath) {
    const AssetTable table = embeddedAssets();
    // The fixture holds eight files. Each path must sort strictly after the one before, so a
    // duplicate would also fail.
    ASSERT_EQ(table.size(), 8u);
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(table[i - 1].path, table[i].path);
    }
    EXPECT_NE(findAsset(table, "/docs/read me.txt"), nullptr);
    EXPECT_EQ(findAsset(table, "/docs/read%20me.txt"), nullptr);
    EXPECT_EQ(findAsset(table, "/Index.html"), nullptr);
}

}  // namespace
}  // namespace scrivlet
