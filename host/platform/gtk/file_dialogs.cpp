/*
 * Shows GTK file choosers and message dialogs without blocking and reports each result through a
 * callback. When the test seam holds an answer, the dialog is only logged and the callback runs at
 * once. Each dialog's callback state goes into a heap box that is handed to the signal as user
 * data. The response handler takes it back into a unique_ptr. Save paths, whether from the chooser
 * or from the seam, pass through withDefaultExtension with the same filters the chooser lists.
 */
#include "file_dialogs.h"

#include <memory>

#include "dialog_seam.h"
#include "glib_ptr.h"
#include "scrivlet/core/json.h"

namespace scrivlet::gtk {
namespace {

// The filters are copied in, so the caller's vector need not outlive the dialog.
struct PendingChooser {
    PathChosen done;
    std::vector<FileFilter> filters;
    bool saving = false;
};

// GTK 3 patterns compare case-sensitively: "*.md" would miss NOTES.MD.
std::string caseInsensitivePattern(const std::string& extension) {
    std::string pattern = "*.";
    for (char c : extension) {
        const char lower = static_cast<char>(g_ascii_tolower(c));
        const char upper = static_cast<char>(g_ascii_toupper(c));
        // A character without case is kept as it is, and a letter becomes a bracket of both cases.
        // For example, "mp3" gives "*.[mM][pP]3".
        if (lower == upper) {
            pattern += c;
        } else {
            pattern += '[';
            pattern += lower;
            pattern += upper;
            pattern += ']';
        }
    }
    return pattern;
}

void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
    for (const FileFilter& filter : filters) {
        GtkFileFilter* gtkFilter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtkFilter, filter.name.c_str());
        for (const std::string& extension : filter.extensions) {
            gtk_file_filter_add_pattern(gtkFilter, caseInsensitivePattern(extension).c_str());
        }
        gtk_file_chooser_add_filter(chooser, gtkFilter);
    }
}

void onChooserResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    // Takes back the state released in runChooser, so it is freed however this returns.
    std::unique_ptr<PendingChooser> pending(static_cast<PendingChooser*>(data));
    std::optional<std::string> path;
    if (response == GTK_RESPONSE_ACCEPT) {
        // Only an accepted dialog yields a path; a file with no local filename leaves nullopt.
        GCharPtr chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        if (chosen) {
            path = pending->saving ? withDefaultExtension(chosen.get(), pending->filters)
                                   : std::string(chosen.get());
        }
    }
    // Releases the reference from gtk_file_chooser_native_new before the callback runs.
    g_object_unref(dialog);
    pending->done(std::move(path));
}

// Answers from the test seam instead of a dialog when one waits.
bool answeredBySeam(const char* dialog, const std::string& detail, const PathChosen& done,
                    const std::vector<FileFilter>* filters) {
    // Logged whether or not an answer waits, so the log records every dialog asked for.
    DialogSeam::log(std::string("{\"dialog\":") + jsonQuote(dialog) +
                    ",\"proposed\":" + jsonQuote(detail) + "}");
    std::optional<std::string> answer = DialogSeam::takeAnswer();
    if (!answer) {
        return false;
    }
    if (*answer == "cancel") {
        done(std::nullopt);
    } else {
        // Null filters mark an open dialog, whose answer is used as given. A save answer gets the
        // default extension, as a typed name would.
        done(filters != nullptr ? withDefaultExtension(*answer, *filters) : *answer);
    }
    return true;
}

void runChooser(GtkFileChooserNative* native, std::unique_ptr<PendingChooser> pending) {
    g_signal_connect(native, "response", G_CALLBACK(onChooserResponse), pending.release());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

// Any kind other than info or error, unknown ones included, gets the warning icon.
GtkMessageType messageType(const std::string& kind) {
    if (kind == "info") {
        return GTK_MESSAGE_INFO;
    }
    if (kind == "error") {
        return GTK_MESSAGE_ERROR;
    }
    return GTK_MESSAGE_WARNING;
}

struct PendingMessage {
    std::function<void(gint)> done;
};

void onMessageResponse(GtkDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<PendingMessage> pending(static_cast<PendingMessage*>(data));
    // The dialog is gone before the callback runs.
    gtk_widget_destroy(GTK_WIDGET(dialog));
    pending->done(response);
}

void runMessage(GtkWindow* parent, GtkMessageType type, GtkButtonsType buttons,
                const std::string& title, const std::string& message,
                std::function<void(gint)> done) {
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        type, buttons, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    g_signal_connect(dialog, "response", G_CALLBACK(onMessageResponse),
                     new PendingMessage{std::move(done)});
    gtk_widget_show(dialog);
}

}  // namespace

void pickFileToOpen(GtkWindow* parent, const std::vector<FileFilter>& filters, PathChosen done) {
    // An open dialog proposes nothing, and its answer gets no extension.
    if (answeredBySeam("open", "", done, nullptr)) {
        return;
    }
    GtkFileChooserNative* native = gtk_file_chooser_native_new(
        nullptr, parent, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    addFilters(GTK_FILE_CHOOSER(native), filters);
    runChooser(native,
               std::make_unique<PendingChooser>(PendingChooser{std::move(done), filters, false}));
}

void pickFileToSave(GtkWindow* parent, const std::string& defaultPath,
                    const std::vector<FileFilter>& filters, PathChosen done) {
    if (answeredBySeam("save", defaultPath, done, &filters)) {
        return;
    }
    GtkFileChooserNative* native = gtk_file_chooser_native_new(
        nullptr, parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(native);
    // GTK asks before an existing file is replaced.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    addFilters(chooser, filters);
    // An absolute default fills in both its folder and its name. A bare name fills only the name,
    // in whatever folder GTK picks. An empty one sets nothing.
    if (g_path_is_absolute(defaultPath.c_str())) {
        GCharPtr folder(g_path_get_dirname(defaultPath.c_str()));
        GCharPtr name(g_path_get_basename(defaultPath.c_str()));
        gtk_file_chooser_set_current_folder(chooser, folder.get());
        gtk_file_chooser_set_current_name(chooser, name.get());
    } else if (!defaultPath.empty()) {
        gtk_file_chooser_set_current_name(chooser, defaultPath.c_str());
    }
    runChooser(native,
               std::make_unique<PendingChooser>(PendingChooser{std::move(done), filters, true}));
}

void askYesNo(GtkWindow* parent, const std::string& title, const std::string& message,
              const std::string& kind, std::function<void(bool yes)> done) {
    DialogSeam::log("{\"dialog\":\"question\",\"title\":" + jsonQuote(title) +
                    ",\"message\":" + jsonQuote(message) + ",\"kind\":" + jsonQuote(kind) + "}");
    if (std::optional<std::string> answer = DialogSeam::takeAnswer()) {
        // Any answer other than "yes", cancel or a path included, counts as No.
        done(*answer == "yes");
        return;
    }
    runMessage(parent, messageType(kind), GTK_BUTTONS_YES_NO, title, message,
               [done = std::move(done)](gint response) { done(response == GTK_RESPONSE_YES); });
}

void showMessageBox(GtkWindow* parent, const std::string& title, const std::string& message,
                    std::function<void()> done) {
    DialogSeam::log("{\"dialog\":\"message\",\"title\":" + jsonQuote(title) +
                    ",\"message\":" + jsonQuote(message) + "}");
    // Any waiting answer, whatever it says, stands for pressing OK.
    if (DialogSeam::takeAnswer()) {
        done();
        return;
    }
    runMessage(parent, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, title, message,
               [done = std::move(done)](gint) { done(); });
}

}  // namespace scrivlet::gtk
