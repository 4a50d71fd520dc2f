#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/result.h"

namespace scrivlet {

// Files above this size are not opened as documents.
inline constexpr std::int64_t kMaxDocumentBytes = 64LL * 1024 * 1024;

// What tells a changed file apart: its modification time and size.
struct FileStamp {
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

struct DocumentText {
    std::string text;  // valid UTF-8, without a byte-order mark
    FileStamp stamp;
};

// Sees a document's text as it is read, in parts of whole characters; a view lasts for the call.
using TextReceiver = std::function<void(std::string_view text)>;

// Reads a whole document file. A folder, a missing or unreadable path, a file above 64 MB and a
// file holding a NUL byte (binary data) fail with "failed to open file at path: <path> with error:
// <reason>". `onText` sees the text part by part as it is read, so that work on it can start
// before the end; on a failure, the parts it saw are to be dropped.
Result<DocumentText> readDocumentText(const std::string& path, const TextReceiver& onText);
Result<DocumentText> readDocumentText(const std::string& path);

// The stamp of the file at `path`, or nullopt when nothing is there.
std::optional<FileStamp> stampOf(const std::string& path);

// Lets a test make a write fail part-way, as a full disk would.
struct WriteFault {
    std::size_t failAfterBytes = 0;
};

// Replaces the file at `path` with exactly `bytes`: a temporary file in the same folder is
// written, flushed and renamed over the target, so the target always holds the old or the new
// content. An existing file keeps its permissions; a symbolic link is followed and its target
// replaced. A file with no write permission for anyone is refused.
Result<FileStamp> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                      const WriteFault* fault = nullptr);

// The final target of `path` after following symbolic links (the last one may dangle).
std::string followLinks(const std::string& path);

}  // namespace scrivlet
