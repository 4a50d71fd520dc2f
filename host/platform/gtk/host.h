#pragma once

namespace scrivlet::gtk {

// The whole host: starts, runs the window's event loop and returns the process exit status once
// the main window has been closed (101 after a fatal start-up failure).
int runHost(int argc, char** argv);

}  // namespace scrivlet::gtk
