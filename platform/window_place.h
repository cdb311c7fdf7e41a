// The window's size, place and full screen, as the windowed backend reports
// them when it stops and takes them when it starts.
#pragma once

namespace plat {

// The least size the player may give the window.
inline constexpr int LEAST_WINDOW_W = 320, LEAST_WINDOW_H = 240;

// Where and how large the window is, kept from one run to the next.
struct WindowPlace {
    int w = 0, h = 0;         // its size out of full screen (0: the default)
    bool positioned = false;  // x, y hold where its top-left corner was
    int x = 0, y = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

}  // namespace plat
