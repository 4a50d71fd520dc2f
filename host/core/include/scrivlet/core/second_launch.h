#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// Tag of a launch forwarded to the running instance.
inline constexpr std::uint32_t SECOND_LAUNCH_TAG = 1542;

// Milliseconds between the window's creation and the delivery of a command-line file.
inline constexpr unsigned STARTUP_FILE_DELAY_MS = 800;

// A forwarded launch larger than this is not read: nobody types 64 KB of arguments.
inline constexpr std::size_t kMaxForwardedLaunchBytes = 64 * 1024;

// Names of the per-user single-instance objects, formed from APP_IDENTIFIER.
std::string singleInstanceLockName();    // held by the running instance
std::string singleInstanceSocketName();  // where the running instance hears later launches

// What a later launch tells the running instance: its working folder and its whole argument
// list, program path first.
struct ForwardedLaunch {
    std::string workingFolder;
    std::vector<std::string> args;

    bool operator==(const ForwardedLaunch&) const = default;
};

// The working folder as the message carries it: empty when it could not be read or is not
// valid UTF-8.
std::string workingFolderForMessage(std::optional<std::string_view> folder);

// The message text: working folder, "|", the arguments joined by "|", and one final NUL.
std::string encodeForwardedLaunch(std::string_view workingFolder,
                                  std::span<const std::string_view> args);

// The text up to its first NUL, as UTF-8 with invalid sequences replaced, split at every "|".
ForwardedLaunch decodeForwardedLaunch(std::span<const std::uint8_t> data);

// The message format has no escape for "|": a launch whose folder or arguments hold one would
// arrive as different arguments, so it must not be forwarded.
bool canForwardFaithfully(std::string_view workingFolder, std::span<const std::string_view> args);

// Frames a message for the local socket: the tag and the message size (both 32-bit,
// little-endian), then the message itself.
std::vector<std::uint8_t> frameForwardedLaunch(std::string_view message);

// Reads one framed message as its bytes arrive, refusing anything that is not one.
class ForwardedLaunchReader {
  public:
    enum class State { needMore, complete, malformed };

    State feed(std::span<const std::uint8_t> bytes);
    State state() const { return state_; }
    // The message once complete.
    std::span<const std::uint8_t> message() const;

  private:
    State state_ = State::needMore;
    std::vector<std::uint8_t> received_;
};

}  // namespace scrivlet
