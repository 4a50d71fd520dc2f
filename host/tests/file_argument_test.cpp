#include "scrivlet/core/file_argument.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace scrivlet {
namespace {

namespace fs = std::filesystem;

// A folder of real files; the tests run with it as the working folder.
class FileArgumentTest : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "scrivlet-args-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        for (const char* name : {"notes.md", "other.md", "--x", "-", "-v", "photo.png", "a|b.md"}) {
            std::ofstream(folder_ / name) << "text";
        }
        fs::create_directory(folder_ / "folder.md");
        fs::create_directory(folder_ / "sub");
        std::ofstream(folder_ / "sub" / "deep.md") << "text";
        fs::create_symlink(folder_ / "notes.md", folder_ / "link.md");
        fs::create_symlink(folder_ / "missing.md", folder_ / "dangling.md");
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    fs::path previous_;
    fs::path folder_;
};

struct PickCase {
    std::vector<std::string_view> args;
    std::optional<std::string> expected;
};

TEST_F(FileArgumentTest, PicksTheFirstExistingRegularFile) {
    const std::vector<PickCase> cases{
        {{"scrivlet"}, std::nullopt},
        {{"scrivlet", "--automation", "notes.md"}, "notes.md"},
        {{"scrivlet", "missing.md", "other.md"}, "other.md"},
        {{"scrivlet", "notes.md", "other.md"}, "notes.md"},
        // The program's own path is never the document.
        {{"notes.md"}, std::nullopt},
        // Options are skipped whatever they name, a single dash is a path like any other.
        {{"scrivlet", "--x"}, std::nullopt},
        {{"scrivlet", "-"}, "-"},
        {{"scrivlet", "-v"}, "-v"},
        {{"scrivlet", "-h"}, std::nullopt},
        // After "--" everything is a path.
        {{"scrivlet", "--", "--x"}, "--x"},
        {{"scrivlet", "--", "--", "notes.md"}, "notes.md"},
        // Folders, missing and dangling paths do not qualify; links are followed.
        {{"scrivlet", "folder.md", "sub", "dangling.md", "link.md"}, "link.md"},
        {{"scrivlet", ""}, std::nullopt},
        // Any extension; the path comes back as typed, not normalised.
        {{"scrivlet", "photo.png"}, "photo.png"},
        {{"scrivlet", "./sub/../notes.md"}, "./sub/../notes.md"},
        {{"scrivlet", "a|b.md"}, "a|b.md"},
    };
    for (const PickCase& c : cases) {
        std::string joined;
        for (std::string_view arg : c.args)
            joined += std::string(arg) + " ";
        EXPECT_EQ(pickFileArgument(c.args), c.expected) << joined;
    }
    const std::string absolute = (folder_ / "sub" / "deep.md").string();
    const std::vector<std::string_view> withAbsolute{"scrivlet", absolute};
    EXPECT_EQ(pickFileArgument(withAbsolute), absolute);
}

TEST_F(FileArgumentTest, ForwardedPathsResolveAgainstTheLaunchFolder) {
    const std::string sub = (folder_ / "sub").string();
    const std::string root = folder_.string();
    struct ForwardCase {
        ForwardedLaunch launch;
        std::optional<std::string> expected;
    };
    const std::vector<ForwardCase> cases{
        // The running instance's own folder holds notes.md, the launch's folder does not.
        {{sub, {"scrivlet", "notes.md"}}, std::nullopt},
        {{sub, {"scrivlet", "deep.md"}}, sub + "/deep.md"},
        {{sub + "/", {"scrivlet", "deep.md"}}, sub + "/deep.md"},
        {{sub, {"scrivlet", "../notes.md"}}, sub + "/../notes.md"},
        {{sub, {"scrivlet", "--automation", "missing.md", "deep.md"}}, sub + "/deep.md"},
        {{root, {"scrivlet", "--", "--x"}}, root + "/--x"},
        {{root, {"scrivlet", "--x"}}, std::nullopt},
        // Absolute paths need no folder.
        {{"", {"scrivlet", root + "/other.md"}}, root + "/other.md"},
        {{sub, {"scrivlet", root + "/other.md"}}, root + "/other.md"},
        // Without the launch's folder a relative path names nothing known.
        {{"", {"scrivlet", "notes.md"}}, std::nullopt},
        {{root, {"scrivlet"}}, std::nullopt},
        {{root, {}}, std::nullopt},
        {{root, {"scrivlet", "folder.md"}}, std::nullopt},
    };
    for (const ForwardCase& c : cases) {
        std::string joined = c.launch.workingFolder + ":";
        for (const std::string& arg : c.launch.args)
            joined += " " + arg;
        EXPECT_EQ(pickForwardedFile(c.launch), c.expected) << joined;
    }
}

}  // namespace
}  // namespace scrivlet
