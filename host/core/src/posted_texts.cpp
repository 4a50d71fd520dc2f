#include "scrivlet/core/posted_texts.h"

#include <algorithm>

namespace scrivlet {

bool isPostedTextId(std::string_view id) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    };
    return id.size() >= 16 && id.size() <= 64 && std::all_of(id.begin(), id.end(), allowed);
}

std::optional<std::string> postedTextIdOf(std::string_view requestPath) {
    if (!requestPath.starts_with(kPostedTextPrefix)) {
        return std::nullopt;
    }
    const std::string_view id = requestPath.substr(kPostedTextPrefix.size());
    if (!isPostedTextId(id)) {
        return std::nullopt;
    }
    return std::string(id);
}

void PostedTexts::put(std::string id, std::string text) {
    take(id);
    texts_.emplace_back(std::move(id), std::move(text));
    while (texts_.size() > kMaxKept) {
        texts_.pop_front();
    }
}

std::optional<std::string> PostedTexts::take(std::string_view id) {
    const auto found = std::find_if(texts_.begin(), texts_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found == texts_.end()) {
        return std::nullopt;
    }
    std::string text = std::move(found->second);
    texts_.erase(found);
    return text;
}

}  // namespace scrivlet
