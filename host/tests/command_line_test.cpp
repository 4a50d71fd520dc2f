#include "scrivlet/core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrivlet/core/app_info.h"

namespace scrivlet {
namespace {

HostOptions parse(std::vector<std::string_view> args) {
    return parseHostOptions(args);
}

TEST(HostOptions, ReadsTheHostsOwnOptions) {
    EXPECT_FALSE(parse({"scrivlet"}).automation);
    EXPECT_TRUE(parse({"scrivlet", "--automation"}).automation);
    EXPECT_TRUE(parse({"scrivlet", "notes.md", "--version"}).showVersion);
    EXPECT_TRUE(parse({"scrivlet", "--help"}).showHelp);
}

TEST(HostOptions, IgnoresTheProgramPathUnknownOptionsAndDocuments) {
    const HostOptions options = parse({"--automation", "--verbose", "-v", "--", "readme.md"});
    EXPECT_FALSE(options.automation);
    EXPECT_FALSE(options.showVersion);
    EXPECT_FALSE(options.showHelp);
    // Options are matched whole.
    EXPECT_FALSE(parse({"scrivlet", "--automation=1", "--versions"}).automation);
    EXPECT_FALSE(parse({"scrivlet", "--automation=1", "--versions"}).showVersion);
}

TEST(AppInfo, VersionNumbersMatchTheVersionText) {
    EXPECT_EQ(std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                  std::to_string(kVersionPatch),
              kVersion);
    EXPECT_EQ(std::string(APP_IDENTIFIER).size(), 45u);
}

}  // namespace
}  // namespace scrivlet
