#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// Large texts (a 10 MB document to save) reach the host as request bodies, several times faster
// than inside a bridge message; the message then names the text by its id. A text is posted in
// parts, side by side, to "/.bridge-text/<id>/<part>/<parts>" (part counted from 0): ten
// megabytes arrive in a third of the time one body takes. The page picks the id (a random UUID).
inline constexpr std::string_view kPostedTextPrefix = "/.bridge-text/";

// 16 to 64 letters, digits, "-" or "_".
bool isPostedTextId(std::string_view id);

struct PostedPart {
    std::string id;
    std::size_t index = 0;
    std::size_t count = 0;
    bool operator==(const PostedPart&) const = default;
};

// The part a request path under kPostedTextPrefix names, or nothing.
std::optional<PostedPart> postedPartOf(std::string_view requestPath);

// The texts posted and not yet named by a message. Each is given out once, whole; beyond kMaxKept
// the oldest is dropped, so texts nobody names cannot pile up.
class PostedTexts {
  public:
    static constexpr std::size_t kMaxKept = 4;
    static constexpr std::size_t kMaxParts = 1024;

    explicit PostedTexts(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // Keeps a part; a part posted again replaces the one before, and a new count starts the text
    // over. False when the parts add up to more than maxBytes: the text is dropped.
    [[nodiscard]] bool put(const PostedPart& part, std::string bytes);
    // The text posted under `id`, its parts joined, once all of them came; nothing otherwise.
    std::optional<std::string> take(std::string_view id);

  private:
    struct Text {
        std::string id;
        std::vector<std::optional<std::string>> parts;
        std::size_t bytes = 0;
    };
    std::size_t maxBytes_;
    std::deque<Text> texts_;
};

}  // namespace scrivlet
