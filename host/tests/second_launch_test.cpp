/*
 * Tests how a second launch forwards its working folder and arguments to the first. It covers the
 * lock and socket names derived from the application identifier, and the message format of fields
 * joined by '|' and ended by a NUL. It covers decoding that replaces invalid UTF-8, and
 * ForwardedLaunchReader, which reads one framed message from a stream. A frame is an eight-byte
 * header followed by the message. The reader accepts the frame in any number of pieces, reporting
 * needMore until all of it has arrived, complete afterwards, and malformed for anything other than
 * exactly one valid message.
 */
#include "scrivlet/core/second_launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivlet {
namespace {

// Views the bytes, embedded NULs included, without copying; valid only while the viewed text
// lives.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(SecondLaunch, NamesComeFromTheApplicationIdentifier) {
    // The two names share the identifier and differ only in their last letter.
    EXPECT_EQ(singleInstanceLockName(), "7D2E9A41-5B3C-4F80-9E16-A4C05B7D3E92.Scrivlet-sim");
    EXPECT_EQ(singleInstanceSocketName(), "7D2E9A41-5B3C-4F80-9E16-A4C05B7D3E92.Scrivlet-siw");
    EXPECT_EQ(SECOND_LAUNCH_TAG, 1542u);
}

TEST(SecondLaunch, MessageIsTheFolderAndArgumentsJoinedWithANul) {
    const std::vector<std::string_view> args{"/usr/bin/scrivlet", "--automation", "notes.md"};
    // The folder comes first, then each argument, separated by '|' and ended by one NUL: 14 + 1 +
    // 17 + 1 + 12 + 1 + 8 + 1 = 55 bytes.
    const std::string message = encodeForwardedLaunch("/home/ana/docs", args);
    EXPECT_EQ(message, std::string("/home/ana/docs|/usr/bin/scrivlet|--automation|notes.md\0", 55));
    // An empty folder still takes its field, so the message starts with the separator.
    EXPECT_EQ(encodeForwardedLaunch("", std::vector<std::string_view>{"scrivlet"}),
              std::string("|scrivlet\0", 10));
}

struct RoundTripCase {
    std::string workingFolder;
    std::vector<std::string_view> args;
};

TEST(SecondLaunch, MessagesRoundTrip) {
    // The rows include an empty last argument and non-ASCII text. None contains '|', so each one
    // can travel unchanged.
    const std::vector<RoundTripCase> cases{
        {"/home/ana/docs", {"/usr/bin/scrivlet", "notes.md"}},
        {"", {"scrivlet", "/tmp/a.md"}},
        {"/", {"scrivlet"}},
        {"/home/ñandú/文書", {"scrivlet", "--", "-v", "😀 notas.md", ""}},
    };
    for (const RoundTripCase& c : cases) {
        ASSERT_TRUE(canForwardFaithfully(c.workingFolder, c.args));
        const ForwardedLaunch decoded =
            decodeForwardedLaunch(bytesOf(encodeForwardedLaunch(c.workingFolder, c.args)));
        EXPECT_EQ(decoded.workingFolder, c.workingFolder);
        EXPECT_EQ(decoded.args, std::vector<std::string>(c.args.begin(), c.args.end()));
    }
}

TEST(SecondLaunch, DecodingReplacesInvalidUtf8AndStopsAtTheFirstNul) {
    struct DecodeCase {
        std::string data;
        ForwardedLaunch expected;
    };
    // Each row pairs raw bytes with the folder and arguments expected. Without a NUL, decoding
    // reads to the end, and bytes after the first NUL are ignored. Empty input gives an empty
    // folder and no arguments, while a lone '|' gives one empty argument.
    const std::vector<DecodeCase> cases{
        {std::string("/d|s|caf\xe9.md\0", 14), {"/d", {"s", "caf\xEF\xBF\xBD.md"}}},
        // One replacement per maximal ill-formed subsequence.
        {std::string("/d|s|\xe2\x82.md\0", 12), {"/d", {"s", "\xEF\xBF\xBD.md"}}},
        {std::string("/d|s|\xed\xa0\x80\0", 9),
         {"/d", {"s", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}}},
        {std::string("/d|s|\xf4\x90\x80\x80|\xc0\xaf\0", 14),
         {"/d",
          {"s", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"}}},
        {std::string("/d|s|a.md\0ignored|b.md", 22), {"/d", {"s", "a.md"}}},
        {"/d|s|no-nul.md", {"/d", {"s", "no-nul.md"}}},
        {std::string("\0", 1), {"", {}}},
        {std::string("|\0", 2), {"", {""}}},
        {"", {"", {}}},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(decodeForwardedLaunch(bytesOf(c.data)), c.expected) << c.data;
    }
}

TEST(SecondLaunch, BarInsideAPathCannotTravel) {
    // The format splits at every "|": such a launch would arrive as other arguments.
    const std::vector<std::string_view> args{"scrivlet", "a|b.md"};
    EXPECT_FALSE(canForwardFaithfully("/home/ana", args));
    EXPECT_EQ(decodeForwardedLaunch(bytesOf(encodeForwardedLaunch("/home/ana", args))).args,
              (std::vector<std::string>{"scrivlet", "a", "b.md"}));
    const std::vector<std::string_view> plain{"scrivlet", "b.md"};
    EXPECT_FALSE(canForwardFaithfully("/home/a|b", plain));
    EXPECT_TRUE(canForwardFaithfully("/home/ab", plain));
}

TEST(SecondLaunch, UnreadableOrInvalidWorkingFolderTravelsEmpty) {
    // A folder that could not be read, or is not valid UTF-8, is sent empty instead of being
    // repaired; valid UTF-8 passes unchanged.
    EXPECT_EQ(workingFolderForMessage(std::nullopt), "");
    EXPECT_EQ(workingFolderForMessage("/home/caf\xe9"), "");
    EXPECT_EQ(workingFolderForMessage("/home/ana"), "/home/ana");
    EXPECT_EQ(workingFolderForMessage("/home/caf\xc3\xa9"), "/home/caf\xc3\xa9");
}

// Feeds the bytes in one call and returns the reader's state after them.
ForwardedLaunchReader::State feedAll(ForwardedLaunchReader& reader, std::string_view bytes) {
    return reader.feed(bytesOf(bytes));
}

// Wraps a message in its frame and returns the frame as a string for slicing.
std::string framed(std::string_view message) {
    const std::vector<std::uint8_t> frame = frameForwardedLaunch(message);
    return std::string(frame.begin(), frame.end());
}

TEST(ForwardedLaunchReader, ReadsOneFramedMessageInAnyPieces) {
    const std::string message("/d|scrivlet|notes.md\0", 21);
    const std::string frame = framed(message);
    // The header holds the tag 1542 as 06 06 00 00 and the message length 21 as 15 00 00 00, each
    // in four little-endian bytes.
    EXPECT_EQ(frame.substr(0, 8), std::string("\x06\x06\0\0\x15\0\0\0", 8));
    // Splits at 0 (an empty first piece), inside the header, right after it, and before the last
    // byte. The first piece must never complete the frame and the rest always must.
    for (std::size_t split : {std::size_t{0}, std::size_t{3}, std::size_t{8}, frame.size() - 1}) {
        ForwardedLaunchReader reader;
        EXPECT_EQ(feedAll(reader, std::string_view(frame).substr(0, split)),
                  ForwardedLaunchReader::State::needMore);
        EXPECT_EQ(feedAll(reader, std::string_view(frame).substr(split)),
                  ForwardedLaunchReader::State::complete);
        EXPECT_EQ(std::string(reader.message().begin(), reader.message().end()), message);
    }
}

TEST(ForwardedLaunchReader, RefusesWhatIsNotOneMessage) {
    using State = ForwardedLaunchReader::State;
    const std::string good = framed(std::string("/d|s\0", 5));
    std::string wrongTag = good;
    wrongTag[0] = '\x07';
    std::string tooLarge = framed(std::string("/d|s\0", 5));
    // Overwrites the length field with 0x00010001, which is 65537 read little-endian.
    tooLarge.replace(4, 4, std::string("\x01\x00\x01\x00", 4));  // 64 KB + 1
    // kMaxForwardedLaunchBytes bytes counting the NUL, the largest message accepted.
    const std::string atLimit = framed(std::string(kMaxForwardedLaunchBytes - 1, 'a') + '\0');
    const struct {
        const char* name;
        std::string bytes;
        State expected;
    } cases[] = {
        {"wrong tag", wrongTag, State::malformed},
        {"announced size above the bound", tooLarge, State::malformed},
        {"empty message", framed(""), State::malformed},
        {"no NUL", framed("/d|s"), State::malformed},
        {"bytes after the message", good + "x", State::malformed},
        {"garbage", "GET / HTTP/1.1\r\n\r\n", State::malformed},
        {"largest message", atLimit, State::complete},
        {"header only", good.substr(0, 8), State::needMore},
    };
    for (const auto& c : cases) {
        ForwardedLaunchReader reader;
        EXPECT_EQ(feedAll(reader, c.bytes), c.expected) << c.name;
        // The message is visible only once complete; on needMore or malformed it stays empty.
        EXPECT_EQ(reader.message().empty(), c.expected != State::complete) << c.name;
    }
    ForwardedLaunchReader reader;
    ASSERT_EQ(feedAll(reader, good), State::complete);
    // After a complete frame any further byte is malformed, because one reader takes one message
    // only.
    EXPECT_EQ(feedAll(reader, "more"), State::malformed);
}

}  // namespace
}  // namespace scrivlet
