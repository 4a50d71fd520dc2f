#pragma once

#include <webkit2/webkit2.h>

namespace scrivlet::gtk {

// With SCRIVLET_TRACE_STARTUP=1 in the environment the host writes one line per start-up
// milestone to standard error: "scrivlet-trace <event> <wall-clock microseconds>". Used by the
// start-up benchmark; without the variable nothing is done.
bool startupTraceEnabled();
void traceStartup(const char* event);

// Reports the page's milestones (DOMContentLoaded, the first rendered preview, changes of the
// editor's text) as trace lines.
void installPageTrace(WebKitUserContentManager* manager);

}  // namespace scrivlet::gtk
