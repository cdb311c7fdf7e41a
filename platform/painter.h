// Writes pixels of one colour into the screen, clipped to it, and marks the
// box around them as changed when it goes out of scope: the one way the
// drawing calls (lines, fills, text) put pixels on the screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/surface.h"

namespace plat {

class Painter {
public:
    explicit Painter(int colour) : colour_(static_cast<std::uint8_t>(colour & 15)) {}
    ~Painter() { screen().touch(box_); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Pixels xa..xb of row y, in either order.
    void span(std::int64_t y, std::int64_t xa, std::int64_t xb) {
        if (y < 0 || y >= SCREEN_H) return;
        if (xa > xb) std::swap(xa, xb);
        xa = std::max<std::int64_t>(xa, 0);
        xb = std::min<std::int64_t>(xb, SCREEN_W - 1);
        if (xa > xb) return;
        std::memset(screen().px.data() + y * SCREEN_W + xa, colour_, static_cast<std::size_t>(xb - xa + 1));
        box_.add({static_cast<int>(xa), static_cast<int>(y), static_cast<int>(xb), static_cast<int>(y)});
    }
    void plot(std::int64_t x, std::int64_t y) { span(y, x, x); }
    // Pixels ya..yb of column x, in either order.
    void column(std::int64_t x, std::int64_t ya, std::int64_t yb) {
        if (ya > yb) std::swap(ya, yb);
        for (std::int64_t y = std::max<std::int64_t>(ya, 0); y <= std::min<std::int64_t>(yb, SCREEN_H - 1); ++y)
            plot(x, y);
    }

    // For a caller that writes a block of pixels itself: the colour, and the
    // rectangle it wrote (on the screen, edges included).
    std::uint8_t colour() const { return colour_; }
    void wrote(const Rect& r) { box_.add(r); }

    const Rect& box() const { return box_; }

private:
    std::uint8_t colour_;
    Rect box_;  // around what was written
};

}  // namespace plat
