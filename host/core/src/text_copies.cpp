#include "scrivlet/core/text_copies.h"

#include <algorithm>
#include <optional>

#include "scrivlet/core/large_buffers.h"

namespace scrivlet {
namespace {

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Units a character counts for, from its first byte.
std::size_t unitsOf(char lead) {
    return static_cast<unsigned char>(lead) >= 0xF0 ? 2 : 1;
}

// The units of the characters that start in `bytes`. Without branches, so that the compiler
// counts many bytes at once: ten megabytes take milliseconds.
std::size_t unitsStartingIn(std::string_view bytes) {
    std::size_t units = 0;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        units += static_cast<std::size_t>((value & 0xC0) != 0x80) +
                 static_cast<std::size_t>(value >= 0xF0);
    }
    return units;
}

// Blocks counted whole before the cut is looked for byte by byte.
constexpr std::size_t kBlockBytes = 4096;

// The byte offset after the first `units` UTF-16 units, or nothing when it falls inside a
// character (between the halves of a surrogate pair).
std::optional<std::size_t> bytesForStart(std::string_view text, std::size_t units) {
    std::size_t at = 0;
    std::size_t counted = 0;
    while (text.size() - at > kBlockBytes) {
        const std::size_t inBlock = unitsStartingIn(text.substr(at, kBlockBytes));
        if (counted + inBlock >= units) {
            break;
        }
        counted += inBlock;
        at += kBlockBytes;
    }
    for (; at < text.size(); ++at) {
        if (isContinuation(text[at])) {
            continue;
        }
        if (counted >= units) {
            break;
        }
        counted += unitsOf(text[at]);
    }
    return counted == units ? std::optional(at) : std::nullopt;
}

// The same from the end: how many bytes the last `units` units take.
std::optional<std::size_t> bytesForEnd(std::string_view text, std::size_t units) {
    std::size_t kept = 0;
    std::size_t counted = 0;
    // Only while more units are needed, so that the bytes kept end on a character's start.
    while (text.size() - kept > kBlockBytes) {
        const std::size_t inBlock =
            unitsStartingIn(text.substr(text.size() - kept - kBlockBytes, kBlockBytes));
        if (counted + inBlock >= units) {
            break;
        }
        counted += inBlock;
        kept += kBlockBytes;
    }
    std::size_t at = text.size() - kept;
    while (at > 0 && counted < units) {
        --at;
        if (!isContinuation(text[at])) {
            counted += unitsOf(text[at]);
        }
    }
    return counted == units ? std::optional(text.size() - at) : std::nullopt;
}

Error refused(const std::string& reason) {
    return Error{std::string(kEditRefused) + reason};
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
    return unitsStartingIn(text);
}

std::string recoveryCopyKey(std::string_view id) {
    return "recovery:" + std::string(id);
}

std::uint64_t TextCopies::keep(const std::string& key, std::string text) {
    forget(key);
    bytes_ += text.size();
    copies_.push_back(Copy{.id = nextId_++, .key = key, .text = std::move(text)});
    while (copies_.size() > 1 && (copies_.size() > kMaxKept || bytes_ > kMaxBytes)) {
        bytes_ -= copies_.front().text.size();
        copies_.pop_front();
    }
    return copies_.back().id;
}

const std::string* TextCopies::find(std::uint64_t id) const {
    const auto found = std::find_if(copies_.begin(), copies_.end(),
                                    [id](const Copy& copy) { return copy.id == id; });
    return found == copies_.end() ? nullptr : &found->text;
}

Result<std::string> TextCopies::apply(const TextEdit& edit, std::string_view inserted) const {
    const std::string* base = find(edit.base);
    if (base == nullptr) {
        return refused("the host no longer holds the text it changes");
    }
    // A length that differs means the page's text is not this copy.
    if (utf16Length(*base) != edit.baseLength) {
        return refused("the text it changes is not the host's");
    }
    if (edit.keepStart > edit.baseLength || edit.keepEnd > edit.baseLength - edit.keepStart) {
        return refused("it keeps more than the text holds");
    }
    const std::optional<std::size_t> start = bytesForStart(*base, edit.keepStart);
    const std::optional<std::size_t> end = bytesForEnd(*base, edit.keepEnd);
    if (!start || !end) {
        return refused("it cuts a character in two");
    }
    std::string text;
    reserveLarge(text, *start + inserted.size() + *end);
    text.append(*base, 0, *start);
    text.append(inserted);
    text.append(*base, base->size() - *end, *end);
    return text;
}

void TextCopies::forget(std::string_view key) {
    const auto same = std::find_if(copies_.begin(), copies_.end(),
                                   [&](const Copy& copy) { return copy.key == key; });
    if (same != copies_.end()) {
        bytes_ -= same->text.size();
        copies_.erase(same);
    }
}

void TextCopies::keepOnly(const std::vector<std::string>& paths) {
    std::erase_if(copies_, [&](const Copy& copy) {
        const bool drop = copy.key.starts_with('/') &&
                          std::find(paths.begin(), paths.end(), copy.key) == paths.end();
        if (drop) {
            bytes_ -= copy.text.size();
        }
        return drop;
    });
}

}  // namespace scrivlet
