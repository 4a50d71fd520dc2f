#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scrivlet::gtk {

// Lets end-to-end tests answer the native dialogs. Only a run started with --automation reads
// SCRIVLET_TEST_DIALOG_ANSWERS, a file of answers, one a line, taken from the top: a path (open
// and save), "cancel", "yes" or "no". Each dialog is also logged, one JSON line, to that file's
// name with ".log" appended. Without an answer waiting, the real dialog shows.
class DialogSeam {
  public:
    static void enable(bool automation);

    // The next answer, removed from the file; nullopt when no answer waits (or not enabled).
    static std::optional<std::string> takeAnswer();
    // Appends one line to the log when enabled.
    static void log(std::string_view jsonLine);
    // Opened URLs are logged instead of launched while answers are being given.
    static bool active();
};

}  // namespace scrivlet::gtk
