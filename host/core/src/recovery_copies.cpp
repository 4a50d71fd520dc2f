/*
 * Saves, lists and removes recovery copies, one JSON file per id named "<id>.json" in a given
 * folder. recoveryCopyJson and parseRecoveryCopy convert a copy to and from an object with four
 * string members. Writing creates the folder and goes through writeFileAtomically. Reading lists
 * the folder, sorts ids and keeps at most kMaxRecoveryCopies copies that parse and match their
 * file name. Ids are checked with isRecoveryId before any path is built from them.
 */
#include "scrivlet/core/recovery_copies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "scrivlet/core/bridge_request.h"
#include "scrivlet/core/json.h"

namespace scrivlet {
namespace {

constexpr std::string_view kSuffix = ".json";

std::string copyPath(const std::string& folder, const std::string& id) {
    return folder + "/" + id + std::string(kSuffix);
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The four members are always written in the same order, each escaped by jsonQuote.
std::string recoveryCopyJson(const RecoveryCopy& copy) {
    return "{\"id\":" + jsonQuote(copy.id) + ",\"path\":" + jsonQuote(copy.path) +
           ",\"name\":" + jsonQuote(copy.name) + ",\"text\":" + jsonQuote(copy.text) + "}";
}

// All four members must be strings, and other members are ignored. The id must pass isRecoveryId,
// and the path must be empty or start with '/'.
Result<RecoveryCopy> parseRecoveryCopy(std::string_view json) {
    Result<JsonValue> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    RecoveryCopy copy;
    // Each member name is paired with the field it fills, so one loop reads all four, and the
    // error names the first one that is missing.
    for (auto [field, target] : {std::pair{"id", &copy.id}, std::pair{"path", &copy.path},
                                 std::pair{"name", &copy.name}, std::pair{"text", &copy.text}}) {
        const JsonValue* value = parsed.value().member(field);
        if (value == nullptr || value->asString() == nullptr) {
            return Error{std::string("a recovery copy needs a text field ") + field};
        }
        *target = *value->asString();
    }
    if (!isRecoveryId(copy.id) || (!copy.path.empty() && !copy.path.starts_with('/'))) {
        return Error{"a recovery copy with a bad id or path"};
    }
    return copy;
}

Result<FileStamp> keepRecoveryCopy(const std::string& folder, const RecoveryCopy& copy) {
    if (!isRecoveryId(copy.id)) {
        return Error{"not a recovery copy id: " + copy.id};
    }
    std::error_code error;
    // Creates any missing parent folders as well. The chmod result below is not checked, so a
    // failure there does not stop the write.
    if (std::filesystem::create_directories(folder, error); error) {
        return Error{"cannot create the folder " + folder + ": " + error.message()};
    }
    ::chmod(folder.c_str(), 0700);
    return writeFileAtomically(copyPath(folder, copy.id), bytesOf(recoveryCopyJson(copy)));
}

// A file that is already gone counts as removed, so dropping the same id twice succeeds both
// times.
Result<bool> dropRecoveryCopy(const std::string& folder, const std::string& id) {
    if (!isRecoveryId(id)) {
        return Error{"not a recovery copy id: " + id};
    }
    const std::string path = copyPath(folder, id);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return Error{"cannot remove " + path + ": " + std::strerror(errno)};
    }
    return true;
}

std::vector<RecoveryCopy> readRecoveryCopies(const std::string& folder) {
    std::vector<std::string> ids;
    std::error_code error;
    // An error while listing ends the scan quietly, so a missing folder gives an empty list.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string file = entry->path().filename().string();
        if (file.ends_with(kSuffix) && entry->is_regular_file(error)) {
            ids.push_back(file.substr(0, file.size() - kSuffix.size()));
        }
    }
    // Sorting makes the cap keep the lowest ids in byte order. Only copies that load count toward
    // it.
    std::sort(ids.begin(), ids.end());
    std::vector<RecoveryCopy> copies;
    for (const std::string& id : ids) {
        if (copies.size() >= kMaxRecoveryCopies || !isRecoveryId(id)) {
            continue;
        }
        Result<DocumentText> read = readDocumentText(copyPath(folder, id));
        if (!read) {
            continue;
        }
        Result<RecoveryCopy> copy = parseRecoveryCopy(read.value().text);
        // A copy renamed by hand must not end up under another copy's id.
        if (copy && copy.value().id == id) {
            copies.push_back(std::move(copy).value());
        }
    }
    return copies;
}

}  // namespace scrivlet
