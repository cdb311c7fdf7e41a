// The drawing operations: pixels, bars, rectangles, lines, circles, filled
// ellipses and the flood fill. Everything clips to the screen and marks the
// changed area for the next presentation. Coordinates are widened to 64 bits
// before any arithmetic, so no argument can overflow or reach outside the
// screen.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/draw_state.h"
#include "platform/graph.h"
#include "platform/surface.h"

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

// Writes spans of one colour into the screen and marks their clipped extent
// as changed when it goes out of scope.
class Painter {
public:
    explicit Painter(int colour) : colour_(static_cast<std::uint8_t>(colour & 15)) {}
    ~Painter() { plat::screen().touch(box_); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Pixels xa..xb of row y, in either order.
    void span(i64 y, i64 xa, i64 xb) {
        if (y < 0 || y >= SCREEN_H) return;
        if (xa > xb) std::swap(xa, xb);
        xa = std::max<i64>(xa, 0);
        xb = std::min<i64>(xb, SCREEN_W - 1);
        if (xa > xb) return;
        auto& px = plat::screen().px;
        std::fill(px.begin() + y * SCREEN_W + xa, px.begin() + y * SCREEN_W + xb + 1, colour_);
        box_.add({static_cast<int>(xa), static_cast<int>(y), static_cast<int>(xb),
                  static_cast<int>(y)});
    }
    void plot(i64 x, i64 y) { span(y, x, x); }
    // Pixels ya..yb of column x, in either order.
    void column(i64 x, i64 ya, i64 yb) {
        if (ya > yb) std::swap(ya, yb);
        for (i64 y = std::max<i64>(ya, 0); y <= std::min<i64>(yb, SCREEN_H - 1); ++y) plot(x, y);
    }

private:
    std::uint8_t colour_;
    plat::Rect box_;
};

int current_colour() { return plat::draw_state().colour; }

// The colour bar, fillellipse and floodfill fill with.
int fill_colour() {
    const plat::DrawState& d = plat::draw_state();
    return d.fill_pattern == EMPTY_FILL ? 0 : d.fill_colour;
}

// The ellipse with radii rx, ry around the origin is the set of pixels
// (dx, dy) with |dx| <= half_width(|dy|): the pixels inside the ellipse whose
// radii are half a pixel longer, so that the extreme rows and columns are
// those of the radii and round shapes do not come out pointed:
//   4 dx^2 (2ry+1)^2 + 4 dy^2 (2rx+1)^2 <= (2rx+1)^2 (2ry+1)^2.
// Its outline is the set of its pixels with a side neighbour outside it: a
// closed curve, one pixel thick, whose pixels touch at sides or corners.
class EllipseShape {
public:
    // Radii beyond this are taken as this; the shape then reaches far beyond
    // the screen either way, and the arithmetic below stays within 128 bits.
    static constexpr i64 MAX_RADIUS = i64{1} << 30;

    EllipseShape(i64 rx, i64 ry)
        : rx_(std::min(rx, MAX_RADIUS)), ry_(std::min(ry, MAX_RADIUS)) {}

    i64 ry() const { return ry_; }

    // Half the width of row dy, 0 <= dy <= ry (always >= 0 there).
    i64 half_width(i64 dy) const {
        i128 a = 2 * rx_ + 1, b = 2 * ry_ + 1;
        i128 rhs = a * a * (b * b - i128{4} * dy * dy);
        // The largest w with (2 w b)^2 <= rhs is isqrt(rhs) / (2 b).
        auto s = static_cast<i128>(std::sqrt(static_cast<long double>(rhs)));
        while (s > 0 && s * s > rhs) --s;
        while ((s + 1) * (s + 1) <= rhs) ++s;
        return static_cast<i64>(s / (2 * b));
    }

    // The outline pixels of row dy with dx >= 0 run from the returned value
    // to half_width(dy): the pixels of the row not covered by the row beyond.
    i64 outline_inner(i64 dy, i64 w) const {
        i64 beyond = dy < ry_ ? half_width(dy + 1) : -1;
        return std::min(beyond + 1, w);
    }

    // Calls row(y, dy) for every row of the shape centred on cy that is on
    // the screen; rows above the centre come with the same dy as below.
    template <class Row>
    void visible_rows(i64 cy, Row row) const {
        for (i64 dy = std::max<i64>(0, -cy); dy <= std::min<i64>(ry_, SCREEN_H - 1 - cy); ++dy)
            row(cy + dy, dy);
        for (i64 dy = std::max<i64>(1, cy - (SCREEN_H - 1)); dy <= std::min<i64>(ry_, cy); ++dy)
            row(cy - dy, dy);
    }

private:
    i64 rx_, ry_;
};

void ellipse_outline(i64 cx, i64 cy, const EllipseShape& e, int colour) {
    Painter p(colour);
    e.visible_rows(cy, [&](i64 y, i64 dy) {
        i64 w = e.half_width(dy);
        i64 inner = e.outline_inner(dy, w);
        p.span(y, cx + inner, cx + w);
        p.span(y, cx - w, cx - inner);
    });
}

}  // namespace

void putpixel(int x, int y, int colour) { Painter(colour).plot(x, y); }

int getpixel(int x, int y) {
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return -1;
    return plat::screen().at(x, y);
}

void bar(int left, int top, int right, int bottom) {
    Painter p(fill_colour());
    i64 t = std::max<i64>(std::min(top, bottom), 0);
    i64 b = std::min<i64>(std::max(top, bottom), SCREEN_H - 1);
    for (i64 y = t; y <= b; ++y) p.span(y, left, right);
}

void rectangle(int left, int top, int right, int bottom) {
    Painter p(current_colour());
    p.span(top, left, right);
    p.span(bottom, left, right);
    p.column(left, top, bottom);
    p.column(right, top, bottom);
}

// The pixels nearest to the exact line, one per column of a line that is
// wider than high and one per row of one that is higher than wide (what
// Bresenham's algorithm gives; a tie goes away from the end with the smaller
// x). The ends are put in a fixed order first, so a line is the same set of
// pixels whichever end is given first. Each pixel is computed on its own, so
// only the part on the screen is walked, however long the line.
void line(int x1, int y1, int x2, int y2) {
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    Painter p(current_colour());
    const i64 dx = i64{x2} - x1;  // >= 0
    const i64 dy = i64{y2} - y1;
    const i64 ady = dy < 0 ? -dy : dy;
    const i64 sy = dy < 0 ? -1 : 1;
    if (dx >= ady) {
        for (i64 x = std::max<i64>(x1, 0); x <= std::min<i64>(x2, SCREEN_W - 1); ++x) {
            i64 k = x - x1;
            i64 off = dx == 0 ? 0 : static_cast<i64>((i128{2} * k * ady + dx) / (i128{2} * dx));
            p.plot(x, y1 + sy * off);
        }
    } else {
        i64 ylo = std::max<i64>(std::min(y1, y2), 0);
        i64 yhi = std::min<i64>(std::max(y1, y2), SCREEN_H - 1);
        for (i64 y = ylo; y <= yhi; ++y) {
            i64 k = y < y1 ? i64{y1} - y : y - y1;
            i64 off = static_cast<i64>((i128{2} * k * dx + ady) / (i128{2} * ady));
            p.plot(x1 + off, y);
        }
    }
}

// A negative radius draws nothing.
void circle(int x, int y, int r) {
    if (r < 0) return;
    // The screen's pixels are higher than wide (350 lines on a 4:3 display),
    // so the vertical radius is shortened by 35/48, rounded.
    i64 ry = (i64{r} * 35 + 24) / 48;
    ellipse_outline(x, y, EllipseShape(r, ry), current_colour());
}

// The fill covers exactly the pixels inside the outline, row by row, and the
// outline is then drawn over its edge. A negative radius draws nothing.
void fillellipse(int x, int y, int rx, int ry) {
    if (rx < 0 || ry < 0) return;
    EllipseShape e(rx, ry);
    {
        Painter p(fill_colour());
        e.visible_rows(y, [&](i64 row, i64 dy) {
            i64 w = e.half_width(dy);
            p.span(row, i64{x} - w, i64{x} + w);
        });
    }
    ellipse_outline(x, y, e, current_colour());
}

// A scanline fill over a mask of visited pixels: every pixel is filled once
// and never looked at again, so the fill ends even when the region already
// holds the fill colour or the fill colour is the border colour, and its work
// stack lives on the heap, so a fill of the whole screen is no deeper than a
// small one.
void floodfill(int x, int y, int border) {
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return;
    plat::Surface& s = plat::screen();
    if (s.at(x, y) == border) return;

    std::vector<std::uint8_t> seen(static_cast<std::size_t>(SCREEN_W) * SCREEN_H, 0);
    auto open = [&](int px, int py) {
        std::size_t i = static_cast<std::size_t>(py) * SCREEN_W + px;
        return !seen[i] && s.px[i] != border;
    };

    Painter p(fill_colour());
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        auto [sx, sy] = todo.back();
        todo.pop_back();
        if (!open(sx, sy)) continue;
        int l = sx, r = sx;
        while (l > 0 && open(l - 1, sy)) --l;
        while (r < SCREEN_W - 1 && open(r + 1, sy)) ++r;
        for (int i = l; i <= r; ++i) seen[static_cast<std::size_t>(sy) * SCREEN_W + i] = 1;
        p.span(sy, l, r);
        // One seed for every run of open pixels next to this run above and below.
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= SCREEN_H) continue;
            bool in_run = false;
            for (int i = l; i <= r; ++i) {
                bool o = open(i, ny);
                if (o && !in_run) todo.emplace_back(i, ny);
                in_run = o;
            }
        }
    }
}
