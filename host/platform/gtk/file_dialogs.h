#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scrivlet/core/bridge_request.h"

namespace scrivlet::gtk {

using PathChosen = std::function<void(std::optional<std::string> path)>;

// The system's open dialog, modal over `parent`, listing `filters` as file types; nullopt when
// cancelled.
void pickFileToOpen(GtkWindow* parent, const std::vector<FileFilter>& filters, PathChosen done);

// The system's save dialog proposing `defaultPath` (a full path or a bare name). A name typed
// without an extension gets the first extension of the first filter.
void pickFileToSave(GtkWindow* parent, const std::string& defaultPath,
                    const std::vector<FileFilter>& filters, PathChosen done);

// A modal question with Yes and No; true for Yes. `kind` picks the icon (warning, info, error).
void askYesNo(GtkWindow* parent, const std::string& title, const std::string& message,
              const std::string& kind, std::function<void(bool yes)> done);

// A modal message with an OK button.
void showMessageBox(GtkWindow* parent, const std::string& title, const std::string& message,
                    std::function<void()> done);

}  // namespace scrivlet::gtk
