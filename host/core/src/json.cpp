/*
 * A strict recursive-descent JSON reader and a JSON string writer. parseJson runs a Parser over
 * the text. The Parser keeps one cursor into the text, and each parse method advances it past what
 * it reads. The first error is returned with its byte offset, and no partial value comes back.
 * Objects and arrays are nested at most kMaxDepth deep. jsonQuote does the reverse for strings: it
 * escapes quotes, backslashes, control characters, the line separators U+2028 and U+2029, and the
 * characters <, > and &.
 */
#include "scrivlet/core/json.h"

#include <charconv>
#include <cstdio>

#include "scrivlet/core/utf8.h"

// GCC 12 misreads moves out of a Result holding this recursive variant as uses of uninitialised
// members (a known false positive at -O2).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace scrivlet {
namespace {

// A top-level value has depth 0, and each enclosing array or object adds one, so a value inside 33
// containers fails with "nested too deeply".
constexpr int kMaxDepth = 32;

// Holds the text and the cursor at_. On failure, at_ is the offset quoted in the error, so some
// steps move it back to the offending byte before calling fail.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Whitespace may follow the value, but anything else fails: "1 2" stops at offset 2 with
    // "unexpected content after the value".
    Result<JsonValue> parseDocument() {
        Result<JsonValue> value = parseValue(0);
        if (!value) {
            return value;
        }
        skipSpace();
        if (at_ != text_.size()) {
            return fail("unexpected content after the value");
        }
        return value;
    }

  private:
    // The offset comes from at_ at the moment of the call, which is why callers set at_ to the bad
    // byte first.
    Error fail(const char* what) const {
        return Error{"invalid JSON at offset " + std::to_string(at_) + ": " + what};
    }

    // Accepts only space, tab, newline and carriage return, the four whitespace bytes JSON allows.
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Matches bytes only, with no check of what follows, so "truex" consumes "true" and the
    // following step then fails on the 'x'.
    bool consume(std::string_view word) {
        if (text_.substr(at_).starts_with(word)) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    // Chooses the kind of value from its first byte. Anything that is not a container, string or
    // literal goes to parseNumber, which reports "not a value" when no number is there either.
    Result<JsonValue> parseValue(int depth) {
        if (depth > kMaxDepth) {
            return fail("nested too deeply");
        }
        skipSpace();
        if (at_ >= text_.size()) {
            return fail("a value is missing");
        }
        const char c = text_[at_];
        if (c == '{') {
            return parseObject(depth);
        }
        if (c == '[') {
            return parseArray(depth);
        }
        if (c == '"') {
            Result<std::string> text = parseString();
            if (!text) {
                return text.error();
            }
            return JsonValue(std::move(text).value());
        }
        if (consume("true")) {
            return JsonValue(true);
        }
        if (consume("false")) {
            return JsonValue(false);
        }
        if (consume("null")) {
            return JsonValue();
        }
        return parseNumber();
    }

    // Checks the JSON number grammar by hand and then converts exactly the scanned span. The scan
    // keeps out forms from_chars would accept, such as "012", "inf" or a missing integer part.
    Result<JsonValue> parseNumber() {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') {
            ++at_;
        }
        const auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - from;
        };
        const std::size_t intStart = at_;
        const std::size_t intDigits = digits();
        // "-" alone, ".5" and "012" fail here, while "0" and "-0" pass. at_ goes back to start so
        // the error offset points at the start of the value.
        if (intDigits == 0 || (intDigits > 1 && text_[intStart] == '0')) {
            at_ = start;
            return fail("not a value");
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (digits() == 0) {
                return fail("digits expected after the decimal point");
            }
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            if (digits() == 0) {
                return fail("digits expected in the exponent");
            }
        }
        double value = 0;
        // The span has already passed the grammar check, so an error here means the magnitude,
        // e.g. "1e400" yields result_out_of_range.
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, value);
        if (error != std::errc() || end != text_.data() + at_) {
            return fail("number out of range");
        }
        return JsonValue(value);
    }

    // Needs four hex digits of either case: "00e9" gives 0xE9. A short or non-hex run fails
    // without moving at_.
    Result<unsigned> parseHex4() {
        if (at_ + 4 > text_.size()) {
            return fail("truncated \\u escape");
        }
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(text_.data() + at_, text_.data() + at_ + 4, value, 16);
        if (error != std::errc() || end != text_.data() + at_ + 4) {
            return fail("invalid \\u escape");
        }
        at_ += 4;
        return value;
    }

    // Writes one code point as 1 to 4 UTF-8 bytes. For example, 0xE9 becomes 0xC3 0xA9 (0xC0|3 and
    // 0x80|0x29).
    static void appendCodePoint(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A \u escape; a lone surrogate (which a page string may hold) becomes U+FFFD.
    Result<unsigned> parseUnicodeEscape() {
        Result<unsigned> first = parseHex4();
        if (!first) {
            return first;
        }
        const unsigned high = first.value();
        if (high < 0xD800 || high > 0xDFFF) {
            return high;
        }
        if (high <= 0xDBFF && text_.substr(at_).starts_with("\\u")) {
            const std::size_t mark = at_;
            at_ += 2;
            Result<unsigned> second = parseHex4();
            if (!second) {
                return second;
            }
            const unsigned low = second.value();
            if (low >= 0xDC00 && low <= 0xDFFF) {
                return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            }
            // When the second escape is not a low surrogate, the cursor goes back to it. That
            // escape is then read again on its own, and only the lone high surrogate becomes
            // U+FFFD.
            at_ = mark;
        }
        return 0xFFFDu;
    }

    // Expects at_ on the opening quote. Plain bytes are copied a whole run at a time, and escapes
    // are decoded between runs. The finished bytes go through toValidUtf8 before they are
    // returned.
    Result<std::string> parseString() {
        ++at_;  // the opening quote
        std::string out;
        for (;;) {
            // One pass to the next quote, backslash or control character.
            std::size_t run = at_;
            while (run < text_.size()) {
                const auto c = static_cast<unsigned char>(text_[run]);
                if (c == '"' || c == '\\' || c < 0x20) {
                    break;
                }
                ++run;
            }
            if (run == text_.size()) {
                return fail("unterminated string");
            }
            // JSON forbids raw bytes below 0x20 inside strings. at_ is moved to the byte so the
            // error names its offset.
            if (static_cast<unsigned char>(text_[run]) < 0x20) {
                at_ = run;
                return fail("control character in a string");
            }
            out.append(text_.substr(at_, run - at_));
            // Steps past the quote or backslash that ended the run. The quote check below still
            // reads text_[run].
            at_ = run + 1;
            if (text_[run] == '"') {
                return toValidUtf8(std::move(out));
            }
            if (at_ >= text_.size()) {
                return fail("unterminated escape");
            }
            const char escape = text_[at_++];
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    Result<unsigned> cp = parseUnicodeEscape();
                    if (!cp) {
                        return cp.error();
                    }
                    appendCodePoint(out, cp.value());
                    break;
                }
                default:
                    // Moves back to the unknown escape letter so the offset points at it, e.g. the
                    // 'x' of "\x".
                    --at_;
                    return fail("invalid escape");
            }
        }
    }

    // Expects at_ on '['. An empty array is caught before the loop because parseValue would fail
    // on ']'. "[1,]" fails as "not a value" once the comma is read.
    Result<JsonValue> parseArray(int depth) {
        ++at_;
        JsonValue::Array items;
        skipSpace();
        if (consume("]")) {
            return JsonValue(std::move(items));
        }
        for (;;) {
            Result<JsonValue> item = parseValue(depth + 1);
            if (!item) {
                return item;
            }
            items.push_back(std::move(item).value());
            skipSpace();
            if (consume("]")) {
                return JsonValue(std::move(items));
            }
            if (!consume(",")) {
                return fail("',' or ']' expected");
            }
        }
    }

    // Expects at_ on '{'. Names must be strings, and a trailing comma fails at the '}' with "a
    // member name expected".
    Result<JsonValue> parseObject(int depth) {
        ++at_;
        JsonValue::Object members;
        skipSpace();
        if (consume("}")) {
            return JsonValue(std::move(members));
        }
        for (;;) {
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != '"') {
                return fail("a member name expected");
            }
            Result<std::string> name = parseString();
            if (!name) {
                return name.error();
            }
            skipSpace();
            if (!consume(":")) {
                return fail("':' expected");
            }
            Result<JsonValue> value = parseValue(depth + 1);
            if (!value) {
                return value;
            }
            // insert_or_assign makes the last of any duplicate names win: {"a":1,"a":2} keeps 2.
            members.insert_or_assign(std::move(name).value(), std::move(value).value());
            skipSpace();
            if (consume("}")) {
                return JsonValue(std::move(members));
            }
            if (!consume(",")) {
                return fail("',' or '}' expected");
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// Returns nullptr when this value is not an object or has no member with that name. The pointer
// refers into this value.
const JsonValue* JsonValue::member(std::string_view name) const {
    const Object* object = asObject();
    if (object == nullptr) {
        return nullptr;
    }
    const auto found = object->find(name);
    return found == object->end() ? nullptr : &found->second;
}

Result<JsonValue> parseJson(std::string_view text) {
    return Parser(text).parseDocument();
}

// Returns the text wrapped in double quotes, built from the toValidUtf8 form of the input. The
// reserve covers the two quotes, and escapes grow the string beyond that.
std::string jsonQuote(std::string_view text) {
    const std::string valid = toValidUtf8(text);
    std::string out;
    out.reserve(valid.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto c = static_cast<unsigned char>(valid[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        // Line and paragraph separators end a line in older script parsers.
        if (c == 0xE2 && i + 2 < valid.size() && static_cast<unsigned char>(valid[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(valid[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(valid[i + 2]) == 0xA9)) {
            // Skipping the two continuation bytes keeps them from being copied after the escape.
            out += static_cast<unsigned char>(valid[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            continue;
        }
        out += static_cast<char>(c);
    }
    out += '"';
    return out;
}

}  // namespace scrivlet
