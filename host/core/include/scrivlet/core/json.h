#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scrivlet/core/result.h"

namespace scrivlet {

// A parsed JSON value. Numbers are doubles, as in the page that sends them.
class JsonValue {
  public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    JsonValue() = default;
    explicit JsonValue(bool value) : value_(value) {}
    explicit JsonValue(double value) : value_(value) {}
    explicit JsonValue(std::string value) : value_(std::move(value)) {}
    explicit JsonValue(Array value) : value_(std::move(value)) {}
    explicit JsonValue(Object value) : value_(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* asBool() const { return std::get_if<bool>(&value_); }
    const double* asNumber() const { return std::get_if<double>(&value_); }
    const std::string* asString() const { return std::get_if<std::string>(&value_); }
    const Array* asArray() const { return std::get_if<Array>(&value_); }
    const Object* asObject() const { return std::get_if<Object>(&value_); }

    // The member `name` of an object; nullptr when this is no object or has no such member.
    const JsonValue* member(std::string_view name) const;

  private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

// Parses one JSON text (RFC 8259), refusing trailing content, invalid escapes and nesting deeper
// than a page message ever needs.
Result<JsonValue> parseJson(std::string_view text);

// `text` as a JSON string literal that is also safe inside a script or HTML: quotes, backslashes,
// control characters, "<", ">", "&", U+2028 and U+2029 are escaped and invalid UTF-8 becomes
// U+FFFD. Every value the host sends into the page goes through here.
std::string jsonQuote(std::string_view text);

}  // namespace scrivlet
