#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/file_access.h"
#include "scrivlet/core/result.h"

namespace scrivlet {

// The unsaved text of one tab, kept on disk until the tab is saved or closed.
struct RecoveryCopy {
    std::string id;    // names the file: <id>.json
    std::string path;  // the tab's file, empty when it has none
    std::string name;  // the tab's name
    std::string text;
};

// More copies than tabs can ever be open are not read back.
inline constexpr std::size_t kMaxRecoveryCopies = 64;

std::string recoveryCopyJson(const RecoveryCopy& copy);
Result<RecoveryCopy> parseRecoveryCopy(std::string_view json);

// Writes the copy atomically as <folder>/<id>.json, creating the folder (0700) if needed.
Result<FileStamp> keepRecoveryCopy(const std::string& folder, const RecoveryCopy& copy);
// Removes <folder>/<id>.json; nothing there is not an error.
Result<bool> dropRecoveryCopy(const std::string& folder, const std::string& id);
// The well-formed copies in `folder`, ordered by id, at most kMaxRecoveryCopies; malformed files
// are left where they are.
std::vector<RecoveryCopy> readRecoveryCopies(const std::string& folder);

}  // namespace scrivlet
