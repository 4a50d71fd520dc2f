#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/result.h"

namespace scrivlet {

// A save sent as what changed since a text the host kept: the copy's id, its length as the page
// counts it (UTF-16 code units), and how much of its start and end stay. The inserted text
// travels like a whole text.
struct TextEdit {
    std::uint64_t base = 0;
    std::size_t baseLength = 0;
    std::size_t keepStart = 0;
    std::size_t keepEnd = 0;
    bool operator==(const TextEdit&) const = default;
};

// How a refused edit's message starts: the page then sends the whole text instead.
inline constexpr std::string_view kEditRefused = "the edit does not apply: ";

// The text the host last read from or wrote to each document, and last kept as each tab's
// recovery copy, so that a save or a recovery copy can send only an edit of it: ten megabytes take
// a third of a second to cross from the page, an edit a millisecond. One copy per key (a
// document's path, or a recovery copy's key), the oldest dropped beyond the limits.
class TextCopies {
  public:
    // Twenty documents, their twenty recovery copies, and names saved under since.
    static constexpr std::size_t kMaxKept = 48;
    static constexpr std::size_t kMaxBytes = 256 * 1024 * 1024;

    // Keeps `text` as the copy of `key`, replacing the one before; returns the new copy's id.
    std::uint64_t keep(const std::string& key, std::string text);
    // The copy's text, valid until the next change to the copies; nullptr when not kept.
    const std::string* find(std::uint64_t id) const;
    // The text the edit makes of its copy, or why it does not apply (message from kEditRefused).
    Result<std::string> apply(const TextEdit& edit, std::string_view inserted) const;
    // Drops the copy of `key`.
    void forget(std::string_view key);
    // Drops the copies of documents (keys that are absolute paths) not among `paths`.
    void keepOnly(const std::vector<std::string>& paths);

  private:
    struct Copy {
        std::uint64_t id = 0;
        std::string key;
        std::string text;
    };
    std::deque<Copy> copies_;
    std::size_t bytes_ = 0;
    std::uint64_t nextId_ = 1;
};

// The key of a recovery copy's text: never an absolute path.
std::string recoveryCopyKey(std::string_view id);

// The UTF-16 length of valid UTF-8 text: one unit per character, two above U+FFFF.
std::size_t utf16Length(std::string_view text);

}  // namespace scrivlet
