// The drawing operations: pixels, bars, rectangles, lines, circles, filled
// ellipses and the flood fill. Everything clips to the screen and marks the
// changed area for the next presentation. Coordinates are widened to 64 bits
// before any arithmetic, so no argument can overflow or reach outside the
// screen.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/draw_state.h"
#include "platform/graph.h"
#include "platform/painter.h"
#include "platform/pixel_rows.h"
#include "platform/surface.h"

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

using plat::Painter;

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
    // Sides (2r + 1) below this take the 64-bit square root.
    static constexpr i64 SMALL = i64{1} << 15;

    EllipseShape(i64 rx, i64 ry) : rx_(std::min(rx, MAX_RADIUS)), ry_(std::min(ry, MAX_RADIUS)) {}

    i64 ry() const { return ry_; }

    // Half the width of row dy, 0 <= dy <= ry (always >= 0 there).
    i64 half_width(i64 dy) const { return exact_half_width(rx_, ry_, dy); }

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
    static i64 exact_half_width(i64 rx, i64 ry, i64 dy) {
        const i64 a = 2 * rx + 1, b = 2 * ry + 1;
        if (a < SMALL && b < SMALL) {
            // Everything fits 64 bits (rhs < 2^60) and a double's square root
            // is within one of the exact one, which the steps below settle.
            const auto rhs =
                static_cast<std::uint64_t>(a * a) * static_cast<std::uint64_t>(b * b - 4 * dy * dy);
            auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(rhs)));
            while (s > 0 && s * s > rhs) --s;
            while ((s + 1) * (s + 1) <= rhs) ++s;
            return static_cast<i64>(s / static_cast<std::uint64_t>(2 * b));
        }
        i128 a2 = a, b2 = b;
        i128 rhs = a2 * a2 * (b2 * b2 - i128{4} * dy * dy);
        // The largest w with (2 w b)^2 <= rhs is isqrt(rhs) / (2 b).
        auto s = static_cast<i128>(std::sqrt(static_cast<long double>(rhs)));
        while (s > 0 && s * s > rhs) --s;
        while ((s + 1) * (s + 1) <= rhs) ++s;
        return static_cast<i64>(s / (2 * b2));
    }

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

// Clipped once; every row is the same span.
void bar(int left, int top, int right, int bottom) {
    const i64 t = std::max<i64>(std::min(top, bottom), 0);
    const i64 b = std::min<i64>(std::max(top, bottom), SCREEN_H - 1);
    const i64 l = std::max<i64>(std::min(left, right), 0);
    const i64 r = std::min<i64>(std::max(left, right), SCREEN_W - 1);
    if (t > b || l > r) return;
    const auto colour = static_cast<std::uint8_t>(fill_colour() & 15);
    const auto n = static_cast<std::size_t>(r - l + 1);
    plat::rows::fill(plat::screen().px.data() + t * SCREEN_W + l, SCREEN_W, n,
                     static_cast<std::size_t>(b - t + 1), colour);
    plat::screen().touch({static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                          static_cast<int>(b)});
}

void rectangle(int left, int top, int right, int bottom) {
    Painter p(current_colour());
    p.span(top, left, right);
    p.span(bottom, left, right);
    p.column(left, top, bottom);
    p.column(right, top, bottom);
}

namespace {

// k * num / den rounded half up, for 0 <= k, num <= den, den > 0: in 64 bits
// when the product cannot overflow them, as on the screen it never does.
i64 rounded_ratio(i64 k, i64 num, i64 den) {
    constexpr i64 SMALL = i64{1} << 30;
    if (den < SMALL) return (2 * k * num + den) / (2 * den);
    return static_cast<i64>((i128{2} * k * num + den) / (i128{2} * den));
}

}  // namespace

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
        // Neighbouring columns on the same row go as one span.
        i64 run_start = 0, run_y = 0;
        bool in_run = false;
        for (i64 x = std::max<i64>(x1, 0); x <= std::min<i64>(x2, SCREEN_W - 1); ++x) {
            i64 k = x - x1;
            i64 y = y1 + sy * (dx == 0 ? 0 : rounded_ratio(k, ady, dx));
            if (in_run && y == run_y) continue;
            if (in_run) p.span(run_y, run_start, x - 1);
            run_start = x;
            run_y = y;
            in_run = true;
        }
        if (in_run) p.span(run_y, run_start, std::min<i64>(x2, SCREEN_W - 1));
    } else {
        i64 ylo = std::max<i64>(std::min(y1, y2), 0);
        i64 yhi = std::min<i64>(std::max(y1, y2), SCREEN_H - 1);
        for (i64 y = ylo; y <= yhi; ++y) {
            i64 k = y < y1 ? i64{y1} - y : y - y1;
            i64 off = rounded_ratio(k, dx, ady);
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

namespace {

// The flood fill works on rows of 64-pixel words: bit i of word k of a row
// is pixel 64k + i. Two masks per row: the pixels of the border colour
// ("walls", read from the screen as the fill first needs each word) and the
// pixels the fill has taken. A pixel is open when it is neither. Both are
// cleared for the rows a fill reached before it returns, so the next fill
// starts afresh at the cost of its own rows only. Against a plain scanline
// fill over a map of taken pixels it draws the score board's oval about five
// times faster and gives self-play about a tenth more matches a second
// (bench/render_bench, bench/selfplay_bench.sh); RenderExact's
// FloodfillFillsTheSameRegionAsABreadthFirstSearch holds it to a plain fill.
constexpr int WORDS = SCREEN_W / 64;
static_assert(SCREEN_W % 64 == 0, "rows are whole words");

struct FillMasks {
    std::uint64_t wall[SCREEN_H][WORDS];
    std::uint64_t taken[SCREEN_H][WORDS];
    std::uint16_t wall_read[SCREEN_H];  // bit k: wall[y][k] has been read
};
FillMasks masks;

// Bit i set where pixel i of the 64 at p has the colour c.
std::uint64_t pixels_of_colour(const std::uint8_t* p, std::uint8_t c) {
#if defined(__SSE2__)
    const __m128i cc = _mm_set1_epi8(static_cast<char>(c));
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        auto m = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cc)));
        bits |= std::uint64_t{m} << (16 * i);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t{p[i] == c} << i;
    return bits;
#endif
}

class Fill {
public:
    // A border that is no pixel value (outside 0..255) walls nothing in.
    Fill(const plat::Surface& s, int border)
        : s_(s), border_(static_cast<std::uint8_t>(border)), walls_(border >= 0 && border <= 255) {}
    Fill(const Fill&) = delete;
    Fill& operator=(const Fill&) = delete;
    ~Fill() {
        // Walls are read one row beyond the rows filled.
        const int t = std::max(top_ - 1, 0), b = std::min(bottom_ + 1, SCREEN_H - 1);
        if (top_ <= bottom_) {
            std::memset(masks.taken[top_], 0,
                        sizeof masks.taken[0] * static_cast<std::size_t>(bottom_ - top_ + 1));
            std::memset(masks.wall_read + t, 0,
                        sizeof masks.wall_read[0] * static_cast<std::size_t>(b - t + 1));
        }
    }

    // Open pixels of word k of row y.
    std::uint64_t open(int y, int k) {
        if (!(masks.wall_read[y] >> k & 1)) {
            masks.wall[y][k] =
                walls_ ? pixels_of_colour(s_.px.data() + y * SCREEN_W + 64 * k, border_) : 0;
            masks.wall_read[y] = static_cast<std::uint16_t>(masks.wall_read[y] | 1u << k);
        }
        return ~(masks.wall[y][k] | masks.taken[y][k]);
    }
    bool open_at(int x, int y) { return open(y, x >> 6) >> (x & 63) & 1; }

    // The run of open pixels of row y through x (which is open).
    int run_left(int x, int y) {
        int k = x >> 6;
        // Closed pixels at or left of x within its word.
        std::uint64_t closed = ~open(y, k) & low_bits(x & 63);
        while (closed == 0) {
            if (k == 0) return 0;
            closed = ~open(y, --k);
        }
        return 64 * k + (63 - std::countl_zero(closed)) + 1;
    }
    int run_right(int x, int y) {
        int k = x >> 6;
        std::uint64_t closed = ~open(y, k) & ~std::uint64_t{0} << (x & 63);
        while (closed == 0) {
            if (k == WORDS - 1) return SCREEN_W - 1;
            closed = ~open(y, ++k);
        }
        return 64 * k + std::countr_zero(closed) - 1;
    }

    void take(int y, int l, int r) {
        for (int k = l >> 6; k <= r >> 6; ++k) masks.taken[y][k] |= range_bits(k, l, r);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }

    // Calls seed(x) for the first pixel of every run of open pixels of row y
    // within l..r.
    template <class Seed>
    void run_starts(int y, int l, int r, Seed seed) {
        std::uint64_t before = 0;  // the pixel left of the word's first, as a bit 0
        for (int k = l >> 6; k <= r >> 6; ++k) {
            std::uint64_t o = open(y, k) & range_bits(k, l, r);
            std::uint64_t starts = o & ~(o << 1 | before);
            before = o >> 63;
            for (; starts; starts &= starts - 1) seed(64 * k + std::countr_zero(starts));
        }
    }

private:
    // Bits 0..b.
    static std::uint64_t low_bits(int b) {
        return b == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << b) - 1;
    }
    // The bits of word k that lie in l..r.
    static std::uint64_t range_bits(int k, int l, int r) {
        const int lo = std::max(l - 64 * k, 0), hi = std::min(r - 64 * k, 63);
        return low_bits(hi) & ~std::uint64_t{0} << lo;
    }

    const plat::Surface& s_;
    std::uint8_t border_;
    bool walls_;
    int top_ = SCREEN_H, bottom_ = -1;
};

}  // namespace

// A scanline fill: every pixel is taken once and never looked at again, so
// the fill ends even when the region already holds the fill colour or the
// fill colour is the border colour, and its work stack lives on the heap, so
// a fill of the whole screen is no deeper than a small one.
void floodfill(int x, int y, int border) {
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return;
    plat::Surface& s = plat::screen();
    if (s.at(x, y) == border) return;
    Fill fill(s, border);

    Painter p(fill_colour());
    static std::vector<std::pair<int, int>> todo;  // kept for its capacity
    todo.assign(1, {x, y});
    while (!todo.empty()) {
        auto [sx, sy] = todo.back();
        todo.pop_back();
        if (!fill.open_at(sx, sy)) continue;
        const int l = fill.run_left(sx, sy), r = fill.run_right(sx, sy);
        fill.take(sy, l, r);
        p.span(sy, l, r);
        // One seed for every run of open pixels next to this run above and below.
        for (int ny : {sy - 1, sy + 1})
            if (ny >= 0 && ny < SCREEN_H)
                fill.run_starts(ny, l, r, [&](int i) { todo.emplace_back(i, ny); });
    }
}
