#include "host.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation.h"
#include "dialog_seam.h"
#include "embedded_assets.h"
#include "host_bridge.h"
#include "launch_handoff.h"
#include "main_window.h"
#include "print_to_file.h"
#include "printing.h"
#include "scrivlet/core/app_info.h"
#include "scrivlet/core/command_line.h"
#include "scrivlet/core/json.h"
#include "scrivlet/core/launch_answer.h"
#include "startup_trace.h"
#include "web_context.h"

namespace scrivlet::gtk {
namespace {

constexpr int kFatalStatus = 101;

struct HostState {
    HostOptions options;
    AssetTable assets;
    int exitStatus = 0;
    // Owned; the window goes before the context it uses.
    GObjectPtr<WebKitWebContext> context;
    std::unique_ptr<MainWindow> mainWindow;
    // Uses the window; goes before it.
    std::unique_ptr<HostBridge> bridge;
    LaunchHandoff handoff;
};

Result<void> setupApp(HostState& host) {
    auto context = createWebContext(host.assets);
    if (!context) {
        return context.error();
    }
    host.context = std::move(context).value();
    auto window = MainWindow::create(
        host.context.get(), kMainWindow, host.options.automation, [&host](MainWindow& created) {
            host.bridge = std::make_unique<HostBridge>(created.window(), created.webView(),
                                                       created.contentManager());
            enablePrinting(created.webView());
            if (host.options.automation) {
                installPrintToFileSeam(created.webView(), created.contentManager());
            }
        });
    if (!window) {
        return window.error();
    }
    host.mainWindow = std::move(window).value();
    if (host.options.automation) {
        allowAutomation(host.context.get(), host.mainWindow->webView());
    }
    host.handoff.start(
        *host.mainWindow,
        [&host](std::string_view path) {
            host.bridge->emitHostEvent("file-open", jsonQuote(path));
        },
        [&host] { return host.bridge->hasHostEventListener("file-open"); });
    host.bridge->onHostEventListener([&host](std::string_view name) {
        if (name == "file-open") {
            host.handoff.onPageListening();
        }
    });
    return {};
}

gboolean onLoopReady(gpointer state) {
    auto& host = *static_cast<HostState*>(state);
    traceStartup("loop-ready");
    Result<void> setup = setupApp(host);
    if (!setup) {
        std::fprintf(stderr, "Failed to setup app: %s\n", setup.error().message.c_str());
        host.exitStatus = kFatalStatus;
        gtk_main_quit();
    }
    return G_SOURCE_REMOVE;
}

// The web engine's helper processes die with this process. Releasing the views and the context
// tells them to finish; the network process then writes out what the page keeps in local storage.
// Wait for them (briefly) so that nothing stored just before closing is lost.
void finishHelperProcesses(HostState& host) {
    host.bridge.reset();
    host.mainWindow.reset();
    host.context.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, FALSE);
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended < 0 && errno == ECHILD) {
            return;
        }
        if (ended <= 0 && !g_main_context_pending(nullptr)) {
            g_usleep(5000);
        }
    }
}

// A request to end (logout, kill, Ctrl+C in a terminal) closes the window like the user does, so
// the ordinary way out runs.
gboolean onTerminationSignal(gpointer state) {
    auto& host = *static_cast<HostState*>(state);
    if (host.mainWindow && host.mainWindow->window() != nullptr) {
        gtk_widget_destroy(GTK_WIDGET(host.mainWindow->window()));
    } else {
        gtk_main_quit();
    }
    return G_SOURCE_CONTINUE;
}

// Names the display that was tried: the one given with --display, else the environment's.
std::string displayFailure(const HostOptions& options) {
    if (!options.display.empty()) {
        return "cannot open the display " + options.display;
    }
    const char* display = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    if (display == nullptr && wayland == nullptr) {
        return "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return std::string("cannot open the display ") + (wayland != nullptr ? wayland : display);
}

// GTK sees only the display option: every other argument has been read already, and a
// document whose name looks like one of GTK's own options must stay a document.
bool initToolkit(const HostOptions& options, char* programPath) {
    std::string displayArg = "--display=" + options.display;
    std::vector<char*> toolkitArgs{programPath};
    if (!options.display.empty()) {
        toolkitArgs.push_back(displayArg.data());
    }
    toolkitArgs.push_back(nullptr);
    int count = static_cast<int>(toolkitArgs.size()) - 1;
    char** argv = toolkitArgs.data();
    return gtk_init_check(&count, &argv);
}

}  // namespace

int runHost(int argc, char** argv) {
    traceStartup("main");
    const std::vector<std::string_view> args(argv, argv + argc);
    HostState host;
    host.options = parseHostOptions(args);
    if (const std::optional<int> status = answerWithoutWindow(host.options, stdout, stderr)) {
        return *status;
    }
    host.handoff.adopt(args);
    host.assets = embeddedAssets();
    // Host services register and initialise here, before any window exists.
    DialogSeam::enable(host.options.automation);

    preferSoftwareFrames();
    g_set_prgname(kPackageName);
    g_set_application_name(kProductName);
    char fallbackPath[] = "scrivlet";
    if (!initToolkit(host.options, argc > 0 ? argv[0] : fallbackPath)) {
        std::fprintf(stderr, "error while running %s: %s\n", kProductName,
                     displayFailure(host.options).c_str());
        return kFatalStatus;
    }
    traceStartup("gtk-ready");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(signal, onTerminationSignal, &host);
    }
    g_idle_add_full(G_PRIORITY_HIGH, onLoopReady, &host, nullptr);
    gtk_main();
    traceStartup("loop-ended");
    host.handoff.stop();
    finishHelperProcesses(host);
    traceStartup("helpers-ended");
    return host.exitStatus;
}

}  // namespace scrivlet::gtk
