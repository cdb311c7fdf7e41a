// Where the 640 x 350 screen lands in a window, and how to get from one to the
// other: the screen is shown at 4:3 (each screen pixel 48/35 times taller than
// wide), centred, with black bars on the sides that are left over.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_place.h"

namespace plat::sdl {

// A rectangle of window pixels: left, top, width, height.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }    // one past the last column
    int bottom() const { return y + h; }   // one past the last row
    bool operator==(const Box&) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The largest 4:3 box that fits a window of win_w x win_h pixels, centred.
Box fit_4_3(int win_w, int win_h);

// The window's first size: 1280 x 960 when that fits the usable area of the
// display, else the largest 4:3 size that fits nine tenths of it.
Point default_window_size(int usable_w, int usable_h);

// A window's kept size, when the window is not smaller than the least size
// and fits the usable area of the display; else none (the default then).
bool kept_size_fits(Point size, int usable_w, int usable_h);
inline constexpr Point LEAST_WINDOW{LEAST_WINDOW_W, LEAST_WINDOW_H};

// Whether a window whose top-left corner is at `at` can be reached there:
// the strip the title bar takes (64 x 32 pixels from the corner) lies whole
// on one of the displays. A display unplugged since leaves a kept position
// off every screen.
bool reachable_at(Point at, const std::vector<Box>& displays);

// The screen pixel under window pixel (wx, wy) (its centre decides), clamped
// onto the screen, so a pointer on the bars lands on the nearest edge pixel.
Point window_to_screen(const Box& view, int wx, int wy);

// The window pixel that holds the centre of screen pixel (sx, sy). Whenever a
// screen pixel is at least one window pixel large, window_to_screen of the
// result gives (sx, sy) back.
Point screen_to_window(const Box& view, int sx, int sy);

// The window box covered by screen pixels [sx0, sx1) x [sy0, sy1): what a
// picture drawn over that part of the screen (the mouse cursor) occupies.
Box screen_span(const Box& view, int sx0, int sy0, int sx1, int sy1);

// How one axis of the screen is spread over the output: nearest-neighbour to
// a whole multiple (the smallest that is at least the output length), then
// linear to the output length, so pixels stay sharp: only the seams between
// two source pixels are blended, over at most one output pixel each.
// Output position o shows source pixels a[o] and b[o] mixed as
// (a * (256 - w[o]) + b * w[o]) / 256; where w[o] is 0, b[o] equals a[o].
struct AxisTaps {
    std::vector<std::uint16_t> a, b;
    std::vector<std::uint16_t> w;  // 0..255
    int size() const { return static_cast<int>(a.size()); }
};
AxisTaps build_axis(int src_len, int out_len);

// The output positions [first, last] that show any source pixel of
// [src_lo, src_hi]; first > last when none do.
struct Span {
    int first = 0, last = -1;
    bool empty() const { return last < first; }
};
Span affected(const AxisTaps& taps, int src_lo, int src_hi);

}  // namespace plat::sdl
