/*
 * Collects texts posted in numbered parts and hands each back once every part has arrived.
 * postedPartOf turns a request path of the form prefix + id/index/count into a PostedPart.
 * PostedTexts::put stores one part under its id, keeping at most kMaxKept texts, dropping the
 * oldest first, and at most maxBytes_ per text. PostedTexts::take then removes the entry and joins
 * its parts in index order.
 */
#include "scrivlet/core/posted_texts.h"

#include <algorithm>
#include <charconv>

#include "scrivlet/core/large_buffers.h"

namespace scrivlet {
namespace {

// A decimal number without sign or leading zeros, or nothing.
std::optional<std::size_t> numberOf(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "0" is accepted, but "07", an empty text or one with trailing non-digits is rejected.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// An id has 16 to 64 characters, each an ASCII letter, digit, '-' or '_'.
bool isPostedTextId(std::string_view id) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    };
    return id.size() >= 16 && id.size() <= 64 && std::all_of(id.begin(), id.end(), allowed);
}

std::optional<PostedPart> postedPartOf(std::string_view requestPath) {
    if (!requestPath.starts_with(kPostedTextPrefix)) {
        return std::nullopt;
    }
    std::string_view rest = requestPath.substr(kPostedTextPrefix.size());
    const std::size_t first = rest.find('/');
    // Without a first slash the second search starts at npos and also fails. For example, rest
    // "<id>/2/5" gives index 2 and count 5.
    const std::size_t second = rest.find('/', first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view id = rest.substr(0, first);
    const std::optional<std::size_t> index = numberOf(rest.substr(first + 1, second - first - 1));
    const std::optional<std::size_t> count = numberOf(rest.substr(second + 1));
    // index must be below count, so "/5/5" and any count of 0 are rejected. Extra slashes end up
    // in the count text and make numberOf fail.
    if (!isPostedTextId(id) || !index || !count || *index >= *count ||
        *count > PostedTexts::kMaxParts) {
        return std::nullopt;
    }
    return PostedPart{.id = std::string(id), .index = *index, .count = *count};
}

// A part whose count differs from the kept text's count throws away the parts gathered so far and
// starts a fresh text. A repeated index replaces the earlier part.
bool PostedTexts::put(const PostedPart& part, std::string bytes) {
    auto text = std::find_if(texts_.begin(), texts_.end(),
                             [&](const Text& kept) { return kept.id == part.id; });
    if (text != texts_.end() && text->parts.size() != part.count) {
        texts_.erase(text);
        text = texts_.end();
    }
    if (text == texts_.end()) {
        texts_.push_back(
            Text{.id = part.id, .parts = std::vector<std::optional<std::string>>(part.count)});
        // New texts go to the back, so the ones evicted here are the oldest ids.
        while (texts_.size() > kMaxKept) {
            texts_.pop_front();
        }
        text = std::prev(texts_.end());
    }
    std::optional<std::string>& slot = text->parts[part.index];
    // The byte total counts only the bytes now held: replacing a 10-byte part with 4 bytes in a
    // text of 30 leaves 24. Going over maxBytes_ drops the whole text, not just this part.
    text->bytes = text->bytes - (slot ? slot->size() : 0) + bytes.size();
    if (text->bytes > maxBytes_) {
        texts_.erase(text);
        return false;
    }
    slot = std::move(bytes);
    return true;
}

// The entry is removed even when parts are missing, so an early take loses what was collected. A
// single part is moved out as it is.
std::optional<std::string> PostedTexts::take(std::string_view id) {
    const auto found = std::find_if(texts_.begin(), texts_.end(),
                                    [id](const Text& kept) { return kept.id == id; });
    if (found == texts_.end()) {
        return std::nullopt;
    }
    Text text = std::move(*found);
    texts_.erase(found);
    if (std::any_of(text.parts.begin(), text.parts.end(),
                    [](const std::optional<std::string>& part) { return !part; })) {
        return std::nullopt;
    }
    if (text.parts.size() == 1) {
        return std::move(*text.parts.front());
    }
    std::string whole;
    // The total is known from put, so the joined string is sized once before the parts are
    // appended.
    reserveLarge(whole, text.bytes);
    for (const std::optional<std::string>& part : text.parts) {
        whole += *part;
    }
    return whole;
}

}  // namespace scrivlet
