#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlet/core/result.h"
#include "scrivlet/core/text_copies.h"

namespace scrivlet {

// What the page may ask of the host.
enum class BridgeOp {
    PickFileToOpen,
    PickFileToSave,
    ConfirmWithHost,
    ShowMessage,  // the page's alert
    ReadTextFromPath,
    WriteTextToPath,
    WriteBytesToPath,
    OpenInSystemBrowser,
    FileStamp,         // a file's modification time and size, to notice changes on disk
    SetOpenDocuments,  // the paths open in tabs, whose folders may serve images
    CloseWindow,       // the page agreed to close the window
    Listen,            // the page listens for a host event from now on
    KeepRecoveryCopy,  // a dirty tab's text, kept in the user's data folder
    DropRecoveryCopy,
    ReadRecoveryCopies,
};

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without dots
};

// One decoded request with its arguments checked. Only the fields of its operation are set.
struct BridgeRequest {
    BridgeOp op = BridgeOp::FileStamp;
    std::string path;                 // read, write, stamp
    std::string text;                 // writeText; the text of confirm and showMessage
    std::string textId;               // a text apart: posted (writeText, keepRecoveryCopy) or
                                      // sent in parts (readText)
    std::optional<TextEdit> edit;     // writeText, keepRecoveryCopy: the text edits a kept copy
    std::vector<std::uint8_t> bytes;  // writeBytes (sent as base64)
    std::string url;                  // openInSystemBrowser
    std::string defaultPath;          // pickFileToSave
    std::string title;                // confirm
    std::string kind;                 // confirm: "warning" or "info"
    bool multiple = false;            // pickFileToOpen
    bool directory = false;           // pickFileToOpen
    std::vector<FileFilter> filters;  // both pickers
    std::vector<std::string> paths;   // setOpenDocuments
    std::string event;                // listen
    std::string recoveryId;           // keep and drop recovery copy
    std::string name;                 // keepRecoveryCopy: the tab's name
};

// A recovery copy's id names its file: 1 to 64 letters, digits, "-" or "_".
bool isRecoveryId(std::string_view id);

// Decodes a page message {"op": name, "args": {...}}. Unknown operations, missing or mistyped
// arguments, relative paths and URLs outside the system-browser rule are refused with a message
// the page shows.
Result<BridgeRequest> decodeBridgeRequest(std::string_view message);

// Whether the system browser may be handed this URL: "http://", "https://", "mailto:" or "tel:",
// then a word character and at least one more character; no control characters anywhere.
bool isSystemBrowserUrl(std::string_view url);

// A chosen save path whose file name has no extension gets the first extension of the first
// filter ("notes" -> "notes.md").
std::string withDefaultExtension(const std::string& path, const std::vector<FileFilter>& filters);

// Standard base64 (with or without padding); fails on any other character.
Result<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace scrivlet
