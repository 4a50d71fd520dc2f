#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace scrivlet {

// Large texts (a 10 MB document to save) reach the host as a request body posted to
// "/.bridge-text/<id>", several times faster than inside a bridge message; the message then
// names the text by its id. The page picks the id (a random UUID).
inline constexpr std::string_view kPostedTextPrefix = "/.bridge-text/";

// 16 to 64 letters, digits, "-" or "_".
bool isPostedTextId(std::string_view id);

// The id of a request path under kPostedTextPrefix, or nothing.
std::optional<std::string> postedTextIdOf(std::string_view requestPath);

// The texts posted and not yet named by a message. Each is given out once; beyond kMaxKept
// the oldest is dropped, so texts nobody names cannot pile up.
class PostedTexts {
  public:
    static constexpr std::size_t kMaxKept = 4;

    void put(std::string id, std::string text);
    std::optional<std::string> take(std::string_view id);

  private:
    std::deque<std::pair<std::string, std::string>> texts_;
};

}  // namespace scrivlet
