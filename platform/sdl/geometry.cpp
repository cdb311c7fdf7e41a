#include "platform/sdl/geometry.h"

#include <algorithm>

#include "platform/graph.h"

namespace plat::sdl {
namespace {

// Division rounding towards minus infinity (the numerators here go negative
// for window pixels left of or above the screen).
std::int64_t floor_div(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

std::int64_t ceil_div(std::int64_t n, std::int64_t d) { return -floor_div(-n, d); }

// Source pixel whose area holds the centre of output pixel `out` of an axis
// of out_len output pixels showing src_len source pixels.
int source_of(int out, int out_len, int src_len) {
    return static_cast<int>(floor_div((2 * std::int64_t{out} + 1) * src_len, 2 * std::int64_t{out_len}));
}

// First output pixel whose centre lies at or after the start of source pixel s.
int first_output_of(int s, int out_len, int src_len) {
    return static_cast<int>(ceil_div(2 * std::int64_t{out_len} * s - src_len, 2 * std::int64_t{src_len}));
}

}  // namespace

bool kept_size_fits(Point size, int usable_w, int usable_h) {
    return size.x >= LEAST_WINDOW.x && size.y >= LEAST_WINDOW.y && size.x <= usable_w && size.y <= usable_h;
}

bool reachable_at(Point at, const std::vector<Box>& displays) {
    constexpr int STRIP_W = 64, STRIP_H = 32;
    for (const Box& d : displays)
        if (at.x >= d.x && at.y >= d.y && at.x + STRIP_W <= d.right() && at.y + STRIP_H <= d.bottom()) return true;
    return false;
}

Box fit_4_3(int win_w, int win_h) {
    if (win_w <= 0 || win_h <= 0) return {};
    int w, h;
    if (std::int64_t{win_w} * 3 <= std::int64_t{win_h} * 4) {
        w = win_w;
        h = static_cast<int>((std::int64_t{win_w} * 3 * 2 + 4) / 8);  // rounded
    } else {
        h = win_h;
        w = static_cast<int>((std::int64_t{win_h} * 4 * 2 + 3) / 6);
    }
    return {(win_w - w) / 2, (win_h - h) / 2, w, h};
}

Point default_window_size(int usable_w, int usable_h) {
    if (usable_w >= 1280 && usable_h >= 960) return {1280, 960};
    Box b = fit_4_3(usable_w * 9 / 10, usable_h * 9 / 10);
    return {std::max(b.w, 320), std::max(b.h, 240)};
}

Point window_to_screen(const Box& view, int wx, int wy) {
    if (view.empty()) return {};
    int sx = source_of(wx - view.x, view.w, SCREEN_W);
    int sy = source_of(wy - view.y, view.h, SCREEN_H);
    return {std::clamp(sx, 0, SCREEN_W - 1), std::clamp(sy, 0, SCREEN_H - 1)};
}

Point screen_to_window(const Box& view, int sx, int sy) {
    if (view.empty()) return {view.x, view.y};
    sx = std::clamp(sx, 0, SCREEN_W - 1);
    sy = std::clamp(sy, 0, SCREEN_H - 1);
    auto centre = [](int s, int out_len, int src_len) {
        return static_cast<int>((2 * std::int64_t{s} + 1) * out_len / (2 * std::int64_t{src_len}));
    };
    return {view.x + centre(sx, view.w, SCREEN_W), view.y + centre(sy, view.h, SCREEN_H)};
}

Box screen_span(const Box& view, int sx0, int sy0, int sx1, int sy1) {
    if (view.empty()) return {};
    sx0 = std::clamp(sx0, 0, SCREEN_W);
    sx1 = std::clamp(sx1, 0, SCREEN_W);
    sy0 = std::clamp(sy0, 0, SCREEN_H);
    sy1 = std::clamp(sy1, 0, SCREEN_H);
    int x0 = first_output_of(sx0, view.w, SCREEN_W), x1 = first_output_of(sx1, view.w, SCREEN_W);
    int y0 = first_output_of(sy0, view.h, SCREEN_H), y1 = first_output_of(sy1, view.h, SCREEN_H);
    x0 = std::clamp(x0, 0, view.w);
    x1 = std::clamp(x1, 0, view.w);
    y0 = std::clamp(y0, 0, view.h);
    y1 = std::clamp(y1, 0, view.h);
    return {view.x + x0, view.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

AxisTaps build_axis(int src_len, int out_len) {
    AxisTaps t;
    if (src_len <= 0 || out_len <= 0) return t;
    // The whole-number pre-scale: the smallest that reaches the output, so
    // the linear step only ever shrinks and blends at most one output pixel
    // at each seam between two source pixels.
    const std::int64_t k = (out_len + src_len - 1) / src_len;
    const std::int64_t mid = src_len * k;                   // length after it
    t.a.resize(static_cast<std::size_t>(out_len));
    t.b.resize(static_cast<std::size_t>(out_len));
    t.w.resize(static_cast<std::size_t>(out_len));
    for (int o = 0; o < out_len; ++o) {
        // Centre of output pixel o on the pre-scaled axis, in 1/256 pixel,
        // measured from the centre of pre-scaled pixel 0.
        std::int64_t v = (2 * std::int64_t{o} + 1) * mid * 256 / (2 * std::int64_t{out_len}) - 128;
        v = std::max<std::int64_t>(v, 0);
        std::int64_t i0 = std::min(v >> 8, mid - 1);
        std::int64_t i1 = std::min(i0 + 1, mid - 1);
        auto sa = static_cast<std::uint16_t>(i0 / k), sb = static_cast<std::uint16_t>(i1 / k);
        auto i = static_cast<std::size_t>(o);
        t.a[i] = sa;
        t.b[i] = sa == sb ? sa : sb;
        t.w[i] = sa == sb ? 0 : static_cast<std::uint16_t>(v & 255);
        if (t.w[i] == 0) t.b[i] = sa;
    }
    return t;
}

Span affected(const AxisTaps& taps, int src_lo, int src_hi) {
    if (src_hi < src_lo || taps.size() == 0) return {};
    // Both the lower tap and the upper tap (where it counts) never fall as
    // the output position rises, so the positions form one run.
    int n = taps.size();
    int first = 0, last = n - 1;
    {
        int lo = 0, hi = n;
        while (lo < hi) {
            int m = (lo + hi) / 2;
            auto i = static_cast<std::size_t>(m);
            int upper = taps.w[i] ? taps.b[i] : taps.a[i];
            if (upper < src_lo) lo = m + 1;
            else hi = m;
        }
        first = lo;
    }
    {
        int lo = 0, hi = n;
        while (lo < hi) {
            int m = (lo + hi) / 2;
            if (taps.a[static_cast<std::size_t>(m)] <= src_hi) lo = m + 1;
            else hi = m;
        }
        last = lo - 1;
    }
    return {first, last};
}

}  // namespace plat::sdl
