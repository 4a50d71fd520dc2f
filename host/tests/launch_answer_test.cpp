/*
 * Tests answerWithoutWindow, which decides whether a launch request is answered on the console
 * instead of opening a window. A plain run gets no answer and writes nothing. Version and help go
 * to the output stream with status 0. An unknown option is named on the error stream, followed by
 * the usage, with kUsageErrorStatus. An output stream that cannot be written makes the launch fail
 * with 1 and the reason on the error stream. Each case passes temporary files as the two streams
 * and reads them back afterwards.
 */
#include "scrivlet/core/launch_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "scrivlet/core/app_info.h"

namespace scrivlet {
namespace {

// Owns a stdio stream and closes it when destroyed; a null stream, as from a failed tmpfile or
// fopen, is left alone.
struct File {
    std::FILE* stream;
    explicit File(std::FILE* s) : stream(s) {}
    ~File() {
        if (stream != nullptr)
            std::fclose(stream);
    }
    std::string text() const {
        // Flushes first so that buffered writes by the code under test reach the file, then
        // rewinds and reads every byte from the start.
        std::fflush(stream);
        std::rewind(stream);
        std::string read;
        for (int c; (c = std::fgetc(stream)) != EOF;)
            read += static_cast<char>(c);
        return read;
    }
};

// Options carry only the request and, for usage errors, the option text that was refused.
HostOptions asking(HostRequest request, std::string badOption = "") {
    HostOptions options;
    options.request = request;
    options.badOption = std::move(badOption);
    return options;
}

TEST(LaunchAnswer, RunningTheProgramNeedsNoAnswer) {
    File out(std::tmpfile()), err(std::tmpfile());
    EXPECT_FALSE(answerWithoutWindow(asking(HostRequest::run), out.stream, err.stream));
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), "");
}

TEST(LaunchAnswer, VersionAndHelpGoToStandardOutput) {
    File out(std::tmpfile()), err(std::tmpfile());
    EXPECT_EQ(answerWithoutWindow(asking(HostRequest::showVersion), out.stream, err.stream), 0);
    EXPECT_EQ(out.text(), std::string("Scrivlet ") + kVersion + "\n");
    File helpOut(std::tmpfile());
    EXPECT_EQ(answerWithoutWindow(asking(HostRequest::showHelp), helpOut.stream, err.stream), 0);
    EXPECT_EQ(helpOut.text(), usageText());
    EXPECT_EQ(err.text(), "");
}

TEST(LaunchAnswer, UnknownOptionIsNamedWithTheUsageOnStandardError) {
    File out(std::tmpfile()), err(std::tmpfile());
    EXPECT_EQ(answerWithoutWindow(asking(HostRequest::usageError, "-v"), out.stream, err.stream),
              kUsageErrorStatus);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), "scrivlet: unknown option '-v'\n" + std::string(usageText()));
}

TEST(LaunchAnswer, AnswerThatCannotBeWrittenFailsTheLaunch) {
    for (HostRequest request : {HostRequest::showVersion, HostRequest::showHelp}) {
        // /dev/full opens fine but every write to it fails with ENOSPC, whose system text the
        // error stream must contain.
        File full(std::fopen("/dev/full", "w"));
        ASSERT_NE(full.stream, nullptr);
        File err(std::tmpfile());
        EXPECT_EQ(answerWithoutWindow(asking(request), full.stream, err.stream), 1);
        EXPECT_NE(err.text().find("No space left on device"), std::string::npos) << err.text();
    }
}

}  // namespace
}  // namespace scrivlet
