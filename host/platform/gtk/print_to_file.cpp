/*
 * Supports automation test runs by replacing window.print with a script that posts a message. The
 * message handler then prints the web view straight to a PDF at the path named by an environment
 * variable. installPrintToFileSeam turns the path into a file URI and finds a virtual PDF printer.
 * It ties a heap PrintTarget to the signal connection, which frees it when the connection goes.
 */
#include "print_to_file.h"

#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <string>

#include "glib_ptr.h"
#include "page_scripts.h"
#include "printing.h"

namespace scrivlet::gtk {
namespace {

constexpr const char* kTargetVariable = "SCRIVLET_TEST_PRINT_TO";
constexpr const char* kHandlerName = "scrivletTestPrint";
// The handler name in this script must match kHandlerName and the detailed signal name used in
// installPrintToFileSeam.
constexpr const char* kPrintScript =
    "window.print = function print() {"
    " window.webkit.messageHandlers.scrivletTestPrint.postMessage('print'); };";

struct PrintTarget {
    std::string uri;
    std::string printer;
    WebKitWebView* view = nullptr;
};

// The print-to-file printer's name is translated, so it is found by what it does.
gboolean findFilePrinter(GtkPrinter* printer, gpointer name) {
    // A printer that is both virtual and PDF-capable is taken as the print-to-file printer;
    // returning TRUE stops the enumeration at the first match.
    if (gtk_printer_is_virtual(printer) && gtk_printer_accepts_pdf(printer)) {
        *static_cast<std::string*>(name) = gtk_printer_get_name(printer);
        return TRUE;
    }
    return FALSE;
}

void onFinished(WebKitPrintOperation* operation, gpointer) {
    std::fputs("Scrivlet: print to file finished\n", stderr);
    // Releases the reference the operation was created with in onPrintMessage.
    g_object_unref(operation);
}

void onFailed(WebKitPrintOperation*, GError* error, gpointer) {
    std::fprintf(stderr, "Scrivlet: print to file failed: %s\n", error->message);
}

void onPrintMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
    const auto& target = *static_cast<const PrintTarget*>(data);
    WebKitPrintOperation* operation = webkit_print_operation_new(target.view);
    GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), target.printer.c_str());
    // The output format and URI are set as settings keys, so the file printer writes a PDF to the
    // target path.
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, target.uri.c_str());
    webkit_print_operation_set_print_settings(operation, settings.get());
    applyPrintPageSetup(operation);
    g_signal_connect(operation, "finished", G_CALLBACK(onFinished), nullptr);
    g_signal_connect(operation, "failed", G_CALLBACK(onFailed), nullptr);
    // Prints with the settings above and without showing a dialog.
    webkit_print_operation_print(operation);
}

void deleteTarget(gpointer data, GClosure*) {
    // Runs when the signal connection is destroyed, so the PrintTarget lives exactly as long as
    // its handler.
    delete static_cast<PrintTarget*>(data);
}

}  // namespace

void installPrintToFileSeam(WebKitWebView* view, WebKitUserContentManager* manager) {
    const char* path = g_getenv(kTargetVariable);
    // With the variable unset or empty nothing is installed, and window.print keeps its normal
    // behaviour.
    if (path == nullptr || *path == '\0') {
        return;
    }
    // The output is named by an absolute URI.
    GCharPtr uri(g_filename_to_uri(path, nullptr, nullptr));
    if (!uri) {
        std::fprintf(stderr, "Scrivlet: %s is not an absolute path: %s\n", kTargetVariable, path);
        return;
    }
    auto* target = new PrintTarget{uri.get(), {}, view};
    // TRUE waits for the enumeration to finish, so printer is filled before use; it stays empty if
    // nothing matched.
    gtk_enumerate_printers(findFilePrinter, &target->printer, nullptr, TRUE);
    if (target->printer.empty()) {
        std::fputs("Scrivlet: no print-to-file printer found\n", stderr);
    }
    g_signal_connect_data(manager, "script-message-received::scrivletTestPrint",
                          G_CALLBACK(onPrintMessage), target, deleteTarget, GConnectFlags{});
    webkit_user_content_manager_register_script_message_handler(manager, kHandlerName);
    addDocumentStartScript(manager, kPrintScript, nullptr);
}

}  // namespace scrivlet::gtk
