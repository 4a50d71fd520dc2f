/*
 * Lets a second launch pass its working folder and arguments to the running instance.
 * encodeForwardedLaunch joins them with '|' and ends with a NUL, and frameForwardedLaunch prefixes
 * a 4-byte little-endian tag and a 4-byte length. On the receiving side,
 * ForwardedLaunchReader::feed gathers chunks until exactly one framed message is present, and
 * decodeForwardedLaunch splits the text again. canForwardFaithfully tells whether any piece holds
 * a '|' that would break that split.
 */
#include "scrivlet/core/second_launch.h"

#include <algorithm>

#include "scrivlet/core/app_info.h"
#include "scrivlet/core/utf8.h"

namespace scrivlet {
namespace {

constexpr char kSeparator = '|';
// Four bytes of tag followed by four bytes of message length.
constexpr std::size_t kHeaderBytes = 8;

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Reads exactly four bytes, with bytes[3] as the most significant, so the caller must pass at
// least four.
std::uint32_t readLittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index) {
        value = (value << 8) | bytes[static_cast<std::size_t>(index)];
    }
    return value;
}

}  // namespace

std::string singleInstanceLockName() {
    return std::string(APP_IDENTIFIER) + "-sim";
}

std::string singleInstanceSocketName() {
    return std::string(APP_IDENTIFIER) + "-siw";
}

// An absent folder, or one that toValidUtf8 would change, becomes an empty string.
std::string workingFolderForMessage(std::optional<std::string_view> folder) {
    if (!folder || toValidUtf8(*folder) != *folder) {
        return {};
    }
    return std::string(*folder);
}

// Folder "/home" with arguments "a" and "b" gives "/home|a|b\0". The NUL is part of the returned
// string and of the length that gets framed.
std::string encodeForwardedLaunch(std::string_view workingFolder,
                                  std::span<const std::string_view> args) {
    std::string text(workingFolder);
    for (std::string_view arg : args) {
        text += kSeparator;
        text += arg;
    }
    text += '\0';
    return text;
}

// Reads up to the first NUL or the end of the data. Each '|' starts a new piece, and the first
// piece is the folder. "/home|a|b" gives two arguments, "/home" gives none, and "/home|" gives one
// empty argument.
ForwardedLaunch decodeForwardedLaunch(std::span<const std::uint8_t> data) {
    const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    const std::string text = toValidUtf8(std::string_view(
        reinterpret_cast<const char*>(data.data()), static_cast<std::size_t>(end - data.begin())));
    ForwardedLaunch launch;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t bar = text.find(kSeparator, start);
        // With no further bar, a count of npos takes the rest of the text as the last piece.
        std::string piece = text.substr(start, bar == std::string::npos ? bar : bar - start);
        if (first) {
            launch.workingFolder = std::move(piece);
            first = false;
        } else {
            launch.args.push_back(std::move(piece));
        }
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    return launch;
}

// When this is false, a '|' inside a piece would turn it into two pieces on decoding.
bool canForwardFaithfully(std::string_view workingFolder, std::span<const std::string_view> args) {
    const auto holdsSeparator = [](std::string_view text) {
        return text.find(kSeparator) != std::string_view::npos;
    };
    return !holdsSeparator(workingFolder) && std::none_of(args.begin(), args.end(), holdsSeparator);
}

std::vector<std::uint8_t> frameForwardedLaunch(std::string_view message) {
    std::vector<std::uint8_t> frame;
    frame.reserve(kHeaderBytes + message.size());
    appendLittleEndian(frame, SECOND_LAUNCH_TAG);
    appendLittleEndian(frame, static_cast<std::uint32_t>(message.size()));
    frame.insert(frame.end(), message.begin(), message.end());
    return frame;
}

// Call with each chunk as it arrives. The state stays needMore until the header and the whole
// announced body are present. The header is checked as soon as its 8 bytes are in, so a wrong tag,
// a zero length or one over kMaxForwardedLaunchBytes fails at once.
ForwardedLaunchReader::State ForwardedLaunchReader::feed(std::span<const std::uint8_t> bytes) {
    if (state_ != State::needMore) {
        // Nothing may follow a complete message.
        if (!bytes.empty())
            state_ = State::malformed;
        return state_;
    }
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    if (received_.size() < kHeaderBytes) {
        return state_;
    }
    const std::span<const std::uint8_t> all(received_);
    const std::uint32_t size = readLittleEndian(all.subspan(4, 4));
    if (readLittleEndian(all.first(4)) != SECOND_LAUNCH_TAG || size == 0 ||
        size > kMaxForwardedLaunchBytes || received_.size() > kHeaderBytes + size) {
        state_ = State::malformed;
    } else if (received_.size() == kHeaderBytes + size) {
        // The sender always ends the text with a NUL; a message without one is not ours.
        const bool hasNul = std::find(received_.begin() + kHeaderBytes, received_.end(),
                                      std::uint8_t{0}) != received_.end();
        state_ = hasNul ? State::complete : State::malformed;
    }
    return state_;
}

// Empty until feed reports complete. The span points into the reader's own buffer, so it lasts
// only as long as the reader does.
std::span<const std::uint8_t> ForwardedLaunchReader::message() const {
    if (state_ != State::complete) {
        return {};
    }
    return std::span<const std::uint8_t>(received_).subspan(kHeaderBytes);
}

}  // namespace scrivlet
