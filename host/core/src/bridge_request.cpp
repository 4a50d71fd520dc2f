/*
 * Turns a page message into a checked BridgeRequest. parseJson builds the tree, the op name is
 * looked up in kOps, and a switch reads that operation's arguments through one Arguments object. A
 * failing reader returns an empty or zero value and records only the first problem, prefixed with
 * the op name. Later checks that would misfire on those defaults test error() first, and
 * decodeBridgeRequest checks error() once at the end. The free helpers validate recovery ids,
 * browser URLs, save-path extensions and base64 payloads.
 */
#include "scrivlet/core/bridge_request.h"

#include <algorithm>
#include <array>
#include <utility>

#include "scrivlet/core/json.h"
#include "scrivlet/core/posted_texts.h"

namespace scrivlet {
namespace {

// Looked up linearly by exact, case-sensitive name; one entry for each of the 15 BridgeOp values.
constexpr std::array<std::pair<std::string_view, BridgeOp>, 15> kOps{{
    {"pickFileToOpen", BridgeOp::PickFileToOpen},
    {"pickFileToSave", BridgeOp::PickFileToSave},
    {"confirmWithHost", BridgeOp::ConfirmWithHost},
    {"showMessage", BridgeOp::ShowMessage},
    {"readTextFromPath", BridgeOp::ReadTextFromPath},
    {"writeTextToPath", BridgeOp::WriteTextToPath},
    {"writeBytesToPath", BridgeOp::WriteBytesToPath},
    {"openInSystemBrowser", BridgeOp::OpenInSystemBrowser},
    {"fileStamp", BridgeOp::FileStamp},
    {"setOpenDocuments", BridgeOp::SetOpenDocuments},
    {"closeWindow", BridgeOp::CloseWindow},
    {"listen", BridgeOp::Listen},
    {"keepRecoveryCopy", BridgeOp::KeepRecoveryCopy},
    {"dropRecoveryCopy", BridgeOp::DropRecoveryCopy},
    {"readRecoveryCopies", BridgeOp::ReadRecoveryCopies},
}};

// Reads the arguments of one operation, remembering the first problem.
class Arguments {
  public:
    // args is nullptr when the message has no "args", and member() of a JSON null gives nullptr,
    // so in both cases every argument counts as absent.
    Arguments(std::string_view op, const JsonValue* args) : op_(op), args_(args) {}

    const std::string& error() const { return error_; }

    // Absent and null are treated alike. A missing optional string comes back as "",
    // indistinguishable from a sent empty string.
    std::string string(std::string_view name, bool required = true) {
        const JsonValue* value = find(name);
        if (value == nullptr || value->isNull()) {
            if (required) {
                problem(std::string(name) + " is missing");
            }
            return {};
        }
        if (value->asString() == nullptr) {
            problem(std::string(name) + " must be a string");
            return {};
        }
        return *value->asString();
    }

    // The text itself, or the id of a text posted apart ("textId"): exactly one of them.
    void text(BridgeRequest& request) {
        // Presence, not type, decides: "textId": null still takes the posted path, where string()
        // then reports it missing.
        if (find("textId") == nullptr) {
            request.text = string("text");
            return;
        }
        if (find("text") != nullptr) {
            problem("text and textId exclude each other");
            return;
        }
        textId(request);
    }

    // The id the page chose for a text that travels apart from the message.
    void textId(BridgeRequest& request) {
        request.textId = string("textId");
        // The format is checked only if the read succeeded, so a missing id yields one message,
        // not two.
        if (error_.empty() && !isPostedTextId(request.textId)) {
            problem("textId must be 16 to 64 letters, digits, - or _");
        }
    }

    // A whole number from 0 up to what a page number holds exactly.
    std::uint64_t count(std::string_view name) {
        const JsonValue* value = find(name);
        const double* number = value == nullptr ? nullptr : value->asNumber();
        // 2^53 − 1, the largest integer a double (the page's number type) holds exactly.
        constexpr double kLargest = 9007199254740991.0;
        // The range test must come first, because casting a negative, NaN or too-large double to
        // an integer is undefined; NaN fails both comparisons. The round trip then rejects
        // fractions: 3.5 casts to 3, which differs.
        if (number == nullptr || !(*number >= 0 && *number <= kLargest) ||
            *number != static_cast<double>(static_cast<std::uint64_t>(*number))) {
            problem(std::string(name) + " must be a whole number from 0");
            return 0;
        }
        return static_cast<std::uint64_t>(*number);
    }

    // What a text changes of a copy the host kept, when it names one ("base").
    std::optional<TextEdit> edit() {
        // Only "base" switches the edit on. Once it is present, baseLength, keepStart and keepEnd
        // are all required, each failing as count() does.
        if (find("base") == nullptr) {
            return std::nullopt;
        }
        return TextEdit{.base = count("base"),
                        .baseLength = count("baseLength"),
                        .keepStart = count("keepStart"),
                        .keepEnd = count("keepEnd")};
    }

    bool flag(std::string_view name) {
        const JsonValue* value = find(name);
        // Absent or null means false; any other non-boolean is an error.
        if (value == nullptr || value->isNull()) {
            return false;
        }
        if (value->asBool() == nullptr) {
            problem(std::string(name) + " must be true or false");
            return false;
        }
        return *value->asBool();
    }

    std::string path(std::string_view name) {
        std::string value = string(name);
        // checkPath runs only after a successful read, so a missing path is reported as missing
        // rather than as empty.
        if (error_.empty()) {
            checkPath(name, value);
        }
        return value;
    }

    std::vector<std::string> paths(std::string_view name) {
        std::vector<std::string> result;
        const JsonValue* value = find(name);
        // Unlike string(), an absent or null list is an error here: the list is required.
        if (value == nullptr || value->asArray() == nullptr) {
            problem(std::string(name) + " must be a list of paths");
            return result;
        }
        for (const JsonValue& item : *value->asArray()) {
            if (item.asString() == nullptr) {
                problem(std::string(name) + " must be a list of paths");
                return result;
            }
            // Items are still pushed after a bad one; the recorded problem fails the whole request
            // anyway.
            checkPath(name, *item.asString());
            result.push_back(*item.asString());
        }
        return result;
    }

    std::vector<FileFilter> filters() {
        std::vector<FileFilter> result;
        const JsonValue* value = find("filters");
        // Absent or null filters mean none. Otherwise every entry needs a string name and an array
        // of extensions.
        if (value == nullptr || value->isNull()) {
            return result;
        }
        if (value->asArray() == nullptr) {
            problem("filters must be a list");
            return result;
        }
        for (const JsonValue& item : *value->asArray()) {
            const JsonValue* name = item.member("name");
            const JsonValue* extensions = item.member("extensions");
            if (name == nullptr || name->asString() == nullptr || extensions == nullptr ||
                extensions->asArray() == nullptr) {
                problem("each filter needs a name and a list of extensions");
                return result;
            }
            FileFilter filter{.name = *name->asString(), .extensions = {}};
            for (const JsonValue& extension : *extensions->asArray()) {
                const std::string* text = extension.asString();
                if (text == nullptr || text->empty() ||
                    text->find_first_of("./\\*?") != std::string::npos) {
                    problem("a filter extension must be a bare name such as md");
                    return result;
                }
                filter.extensions.push_back(*text);
            }
            result.push_back(std::move(filter));
        }
        return result;
    }

    void problem(std::string message) {
        // Only the first problem is kept, as "<op>: <message>", so the page sees the earliest
        // cause.
        if (error_.empty()) {
            error_ = std::string(op_) + ": " + std::move(message);
        }
    }

  private:
    const JsonValue* find(std::string_view name) const {
        return args_ == nullptr ? nullptr : args_->member(name);
    }

    void checkPath(std::string_view name, const std::string& value) {
        // Tested in order: empty, embedded NUL, then a missing leading "/". Only the relative case
        // quotes the value.
        if (value.empty()) {
            problem(std::string(name) + " is empty");
        } else if (value.find('\0') != std::string::npos) {
            problem(std::string(name) + " holds a NUL character");
        } else if (!value.starts_with('/')) {
            problem(std::string(name) + " must be an absolute path: " + value);
        }
    }

    // Views opName, owned by decodeBridgeRequest, which outlives this object.
    std::string_view op_;
    const JsonValue* args_;
    std::string error_;
};

bool isWordCharacter(char c) {
    // ASCII letters, digits and underscore only; no byte of a multi-byte UTF-8 character counts.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Anything outside the standard alphabet, including "=", "-" and "_", gives -1.
    return -1;
}

}  // namespace

bool isRecoveryId(std::string_view id) {
    // Empty ids and ids longer than 64 bytes fail before any character is examined.
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return isWordCharacter(c) || c == '-'; });
}

bool isSystemBrowserUrl(std::string_view url) {
    // Control characters are refused anywhere, before the scheme is looked at, so a tab or newline
    // inside an otherwise valid URL fails.
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    for (std::string_view prefix : {"http://", "https://", "mailto:", "tel:"}) {
        if (url.size() >= prefix.size() + 2 && url.substr(0, prefix.size()) == prefix) {
            return isWordCharacter(url[prefix.size()]);
        }
    }
    return false;
}

std::string withDefaultExtension(const std::string& path, const std::vector<FileFilter>& filters) {
    if (filters.empty() || filters.front().extensions.empty()) {
        return path;
    }
    // With no "/", rfind gives npos and npos + 1 wraps to 0, so the whole path is the file name.
    const std::size_t nameStart = path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    // A leading dot names a hidden file; it is not an extension.
    if (dot != std::string::npos && dot > nameStart) {
        // A dot inside a folder name lies before nameStart and does not count: "/a.b/notes" gets
        // ".md", while "/a/notes.txt" is kept as it is.
        return path;
    }
    return path + "." + filters.front().extensions.front();
}

Result<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    // All trailing "=" are stripped, however many; an "=" anywhere else fails as an invalid
    // character.
    while (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
    }
    std::vector<std::uint8_t> bytes;
    // Each character carries 6 bits, so n characters give at most 3n/4 bytes.
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int digit = base64Digit(c);
        if (digit < 0) {
            return Error{"invalid base64 data"};
        }
        // Older bits shift off the top of the 32-bit buffer, which unsigned arithmetic allows;
        // only the low pending bits (at most 12) are used.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(digit);
        bits += 6;
        // Three characters give 18 bits: a byte is emitted once 12 bits are pending and again at
        // 10, leaving 2 bits that are dropped.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Six leftover bits mean one lone character after the last full group (length 4k + 1), which
    // cannot encode a byte. Lengths 4k + 2 and 4k + 3 leave 4 or 2 bits and are accepted.
    if (bits >= 6) {
        return Error{"invalid base64 length"};
    }
    return bytes;
}

Result<BridgeRequest> decodeBridgeRequest(std::string_view message) {
    Result<JsonValue> parsed = parseJson(message);
    if (!parsed) {
        // parseJson's message is kept, prefixed with "bridge: ".
        return Error{"bridge: " + parsed.error().message};
    }
    const JsonValue& root = parsed.value();
    const JsonValue* opValue = root.member("op");
    if (opValue == nullptr || opValue->asString() == nullptr) {
        return Error{"bridge: the message names no operation"};
    }
    const std::string& opName = *opValue->asString();
    const auto known = std::find_if(kOps.begin(), kOps.end(),
                                    [&](const auto& entry) { return entry.first == opName; });
    if (known == kOps.end()) {
        return Error{"bridge: unknown operation " + opName};
    }
    const JsonValue* args = root.member("args");
    // A missing or null "args" means no arguments; operations that need some then fail argument by
    // argument.
    if (args != nullptr && !args->isNull() && args->asObject() == nullptr) {
        return Error{opName + ": the arguments must be an object"};
    }
    BridgeRequest request;
    request.op = known->second;
    Arguments read(opName, args);
    switch (request.op) {
        case BridgeOp::PickFileToOpen:
            request.multiple = read.flag("multiple");
            request.directory = read.flag("directory");
            request.filters = read.filters();
            // Both flags are read first so a mistyped one is reported; a true one is then refused.
            if (request.multiple || request.directory) {
                read.problem("only a single file can be chosen");
            }
            break;
        case BridgeOp::PickFileToSave:
            request.defaultPath = read.string("defaultPath", false);
            request.filters = read.filters();
            break;
        case BridgeOp::ConfirmWithHost:
            request.text = read.string("message");
            request.title = read.string("title", false);
            request.kind = read.string("kind", false);
            // An absent or empty kind becomes "warning"; only warning, info and error pass.
            if (request.kind.empty()) {
                request.kind = "warning";
            }
            if (request.kind != "warning" && request.kind != "info" && request.kind != "error") {
                read.problem("kind must be warning, info or error");
            }
            break;
        case BridgeOp::ShowMessage:
            request.text = read.string("message");
            break;
        case BridgeOp::ReadTextFromPath:
            request.path = read.path("path");
            read.textId(request);
            break;
        case BridgeOp::FileStamp:
            request.path = read.path("path");
            break;
        case BridgeOp::WriteTextToPath:
            request.path = read.path("path");
            read.text(request);
            request.edit = read.edit();
            break;
        case BridgeOp::WriteBytesToPath: {
            request.path = read.path("path");
            const std::string base64 = read.string("base64");
            // Decoding is skipped when path or base64 already failed, keeping the first message.
            if (read.error().empty()) {
                Result<std::vector<std::uint8_t>> bytes = decodeBase64(base64);
                if (!bytes) {
                    read.problem(bytes.error().message);
                } else {
                    // Moved out of the Result so a large payload is not copied.
                    request.bytes = std::move(bytes).value();
                }
            }
            break;
        }
        case BridgeOp::OpenInSystemBrowser:
            request.url = read.string("url");
            if (read.error().empty() && !isSystemBrowserUrl(request.url)) {
                read.problem("not a web, mail or telephone address: " + request.url);
            }
            break;
        case BridgeOp::SetOpenDocuments:
            request.paths = read.paths("paths");
            break;
        case BridgeOp::KeepRecoveryCopy: {
            request.recoveryId = read.string("id");
            read.text(request);
            request.edit = read.edit();
            request.name = read.string("name");
            // The path is optional, and a tab without a file may send none or "". A non-string
            // still fails here, and a non-empty one is read again through path() to check that it
            // is absolute.
            const std::string path = read.string("path", false);
            if (!path.empty()) {
                request.path = read.path("path");
            }
            // The id check waits for the earlier reads, so an empty id left by a failed read is
            // not reported twice.
            if (read.error().empty() && !isRecoveryId(request.recoveryId)) {
                read.problem("id must be 1 to 64 letters, digits, - or _");
            }
            break;
        }
        case BridgeOp::DropRecoveryCopy:
            request.recoveryId = read.string("id");
            if (read.error().empty() && !isRecoveryId(request.recoveryId)) {
                read.problem("id must be 1 to 64 letters, digits, - or _");
            }
            break;
        case BridgeOp::CloseWindow:
        // These take no arguments; whatever the args object holds is ignored.
        case BridgeOp::ReadRecoveryCopies:
            break;
        case BridgeOp::Listen:
            request.event = read.string("event");
            if (read.error().empty() && request.event.empty()) {
                read.problem("event is empty");
            }
            break;
    }
    // By now every read is done, and the first recorded problem, if any, fails the whole message.
    if (!read.error().empty()) {
        return Error{read.error()};
    }
    return request;
}

}  // namespace scrivlet
