// The screen's memory as the backends see it: palette indices, the palette and
// the area changed since the last presentation. Game code uses graph.h instead.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/graph.h"

namespace plat {

// A rectangle of pixels, corners included; empty when r < l.
struct Rect {
    int l = 0, t = 0, r = -1, b = -1;
    bool empty() const { return r < l || b < t; }
    void add(const Rect& o) {
        if (o.empty()) return;
        if (empty()) { *this = o; return; }
        l = std::min(l, o.l); t = std::min(t, o.t);
        r = std::max(r, o.r); b = std::max(b, o.b);
    }
    static Rect full() { return {0, 0, SCREEN_W - 1, SCREEN_H - 1}; }
};

struct Surface {
    std::array<std::uint8_t, SCREEN_W * SCREEN_H> px{};  // row-major, one index per pixel
    std::array<std::uint8_t, 16> palette{};              // hardware colour of each index
    Rect dirty;                                          // changed since the last present
    bool graphics = false;                               // between initgraph and closegraph

    std::uint8_t at(int x, int y) const { return px[y * SCREEN_W + x]; }
    void touch(const Rect& r) { dirty.add(r); }
    void touch_all() { dirty = Rect::full(); }
};

// The one screen of the program.
Surface& screen();

// 0xRRGGBB of EGA hardware colour hw (0..63).
std::uint32_t hw_rgb(int hw);

// The EGA default palette: the hardware colour of each index at start.
extern const std::array<std::uint8_t, 16> DEFAULT_PALETTE;

}  // namespace plat
