/*
 * Checks parseHostOptions case by case, comparing the request, the automation flag, the display
 * and the first rejected option it returns. It also checks that the usage text names each option
 * and that the version parts agree with the version string. Each case's arguments are joined with
 * spaces into the failure message, so a failing case can be told apart from the others.
 */
#include "scrivlet/core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrivlet/core/app_info.h"

namespace scrivlet {
namespace {

// One launch: the arguments, program path first, and then every field that parseHostOptions is
// expected to fill.
struct OptionsCase {
    std::vector<std::string_view> args;
    HostRequest request;
    bool automation;
    std::string display;
    std::string badOption;
};

class HostOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(HostOptionsTest, ReadsTheLaunch) {
    const OptionsCase& c = GetParam();
    const HostOptions options = parseHostOptions(c.args);
    std::string joined;
    for (std::string_view arg : c.args)
        joined += std::string(arg) + " ";
    EXPECT_EQ(options.request, c.request) << joined;
    EXPECT_EQ(options.automation, c.automation) << joined;
    EXPECT_EQ(options.display, c.display) << joined;
    EXPECT_EQ(options.badOption, c.badOption) << joined;
}

using enum HostRequest;

// The cases fix these rules. Words that are not options, such as notes.md, are ignored. --help and
// --version are matched whole, and the earlier one wins. --display= needs a non-empty value, and
// the last one given counts. An unknown dashed word, other than a lone dash, is an error naming
// the first such word, and it overrides an earlier --version. After "--", nothing is read as an
// option.
INSTANTIATE_TEST_SUITE_P(
    Launches, HostOptionsTest,
    testing::Values(
        OptionsCase{{"scrivlet"}, run, false, "", ""},
        OptionsCase{{"scrivlet", "notes.md"}, run, false, "", ""},
        OptionsCase{{"scrivlet", "--automation"}, run, true, "", ""},
        OptionsCase{{"scrivlet", "notes.md", "--version"}, showVersion, false, "", ""},
        OptionsCase{{"scrivlet", "--help"}, showHelp, false, "", ""},
        // The first of --help and --version wins.
        OptionsCase{{"scrivlet", "--help", "--version"}, showHelp, false, "", ""},
        OptionsCase{{"scrivlet", "--version", "--help"}, showVersion, false, "", ""},
        // The program's own path is never an option.
        OptionsCase{{"--version", "notes.md"}, run, false, "", ""},
        OptionsCase{{"scrivlet", "--display=:987"}, run, false, ":987", ""},
        OptionsCase{{"scrivlet", "--display=:1", "--display=:2"}, run, false, ":2", ""},
        // Unknown options, matched whole; the first one is named.
        OptionsCase{{"scrivlet", "-v"}, usageError, false, "", "-v"},
        OptionsCase{{"scrivlet", "-h"}, usageError, false, "", "-h"},
        OptionsCase{{"scrivlet", "--foo", "--bar"}, usageError, false, "", "--foo"},
        OptionsCase{{"scrivlet", "--version=1"}, usageError, false, "", "--version=1"},
        OptionsCase{{"scrivlet", "--automation=1"}, usageError, false, "", "--automation=1"},
        OptionsCase{{"scrivlet", "--display"}, usageError, false, "", "--display"},
        OptionsCase{{"scrivlet", "--display="}, usageError, false, "", "--display="},
        OptionsCase{{"scrivlet", "--version", "--foo"}, usageError, false, "", "--foo"},
        // A lone dash is a word; "--" ends the options.
        OptionsCase{{"scrivlet", "-"}, run, false, "", ""},
        OptionsCase{{"scrivlet", "--", "-v", "--help", "--foo"}, run, false, "", ""},
        OptionsCase{{"scrivlet", "--automation", "--", "--version"}, run, true, "", ""}));

// Each option is searched for as a substring of the text usageText returns.
TEST(HostOptions, UsageNamesEveryOption) {
    for (const char* option : {"--version", "--help", "--display=", "--automation", "--"}) {
        EXPECT_NE(usageText().find(option), std::string_view::npos) << option;
    }
}

// The version text must be exactly major.minor.patch built from the three numeric constants; for
// example, 1, 2 and 3 give "1.2.3".
TEST(AppInfo, VersionNumbersMatchTheVersionText) {
    EXPECT_EQ(std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                  std::to_string(kVersionPatch),
              kVersion);
    EXPECT_EQ(std::string(APP_IDENTIFIER).size(), 45u);
}

}  // namespace
}  // namespace scrivlet
