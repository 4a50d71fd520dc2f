#pragma once

namespace scrivlet {

struct WindowConfig {
    const char* label;
    const char* title;
    const char* page;
    int width;
    int height;
    int minWidth;
    int minHeight;
};

// The only window the host creates; sizes are logical pixels of the client area.
inline constexpr WindowConfig kMainWindow{
    .label = "main",
    .title = "Scrivlet",
    .page = "index.html",
    .width = 1200,
    .height = 750,
    .minWidth = 700,
    .minHeight = 500,
};

}  // namespace scrivlet
