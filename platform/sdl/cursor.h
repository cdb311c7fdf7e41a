// The mouse cursor: a white arrow with a black outline, drawn over the window
// (never into the screen's memory) with its tip on the driver's position. It
// is sized in screen pixels, so it is scaled with the screen.
#pragma once

#include "platform/sdl/frame.h"
#include "platform/sdl/geometry.h"

namespace plat::sdl {

inline constexpr int CURSOR_W = 10, CURSOR_H = 16;  // screen pixels

// The window pixels the arrow with its tip at screen pixel (sx, sy) covers,
// cut to the view.
Box cursor_box(const Box& view, int sx, int sy);

// Draws the arrow into the window's pixels.
void draw_cursor(const Box& view, int sx, int sy, const Target& t);

}  // namespace plat::sdl
