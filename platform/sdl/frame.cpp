/*
 * Scales a 16-colour indexed picture into window pixels through one table of source pairs and
 * weights per axis. set_view builds the tables and set_palette the colours, both needed before
 * draw; output_of turns a changed screen rectangle into the box to redraw. In draw, row_rgb
 * spreads source rows across the window, and two of them are blended where the vertical weight is
 * not 0.
 */
#include "platform/sdl/frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/graph.h"

namespace plat::sdl {

// The pixel must already be packed for this layout and (x, y) must lie inside the target, as
// nothing is checked here.
void Target::put(int x, int y, std::uint32_t pixel) const {
    std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * layout.bytes;
    switch (layout.bytes) {
        case 4:
            std::memcpy(p, &pixel, 4);
            break;
        case 2: {
            auto v = static_cast<std::uint16_t>(pixel);
            std::memcpy(p, &v, 2);
            break;
        }
        case 3:
            // Three-byte pixels are stored in the machine's byte order.
            if constexpr (std::endian::native == std::endian::little) {
                p[0] = static_cast<std::uint8_t>(pixel);
                p[1] = static_cast<std::uint8_t>(pixel >> 8);
                p[2] = static_cast<std::uint8_t>(pixel >> 16);
            } else {
                p[0] = static_cast<std::uint8_t>(pixel >> 16);
                p[1] = static_cast<std::uint8_t>(pixel >> 8);
                p[2] = static_cast<std::uint8_t>(pixel);
            }
            break;
        default:
            break;
    }
}

void FrameScaler::set_view(const Box& view) {
    view_ = view;
    cols_ = build_axis(SCREEN_W, view.w);
    rows_ = build_axis(SCREEN_H, view.h);
    // Cached rows are as wide as the view, so they are resized and forgotten with it; a negative
    // width counts as 0.
    for (auto& c : cache_) c.assign(static_cast<std::size_t>(std::max(view.w, 0)), 0);
    blend_.assign(static_cast<std::size_t>(std::max(view.w, 0)), 0);
    cache_row_ = {-1, -1};
}

bool FrameScaler::set_palette(const Surface& s) {
    // palette_set_ makes the first call fill rgb_ even when the palette equals the zeroed
    // palette_.
    if (palette_set_ && s.palette == palette_) return false;
    palette_set_ = true;
    palette_ = s.palette;
    for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = hw_rgb(palette_[i] & 63);
    return true;
}

Box FrameScaler::output_of(const Rect& r) const {
    if (view_.empty() || r.empty()) return {};
    Span xs = affected(cols_, std::max(r.l, 0), std::min(r.r, SCREEN_W - 1));
    Span ys = affected(rows_, std::max(r.t, 0), std::min(r.b, SCREEN_H - 1));
    if (xs.empty() || ys.empty()) return {};
    // Spans include both ends, hence the + 1: in a view 1280 wide, screen column 10 shows at
    // positions 20 and 21, a width of 2.
    return {view_.x + xs.first, view_.y + ys.first, xs.last - xs.first + 1, ys.last - ys.first + 1};
}

const std::uint32_t* FrameScaler::row_rgb(const Surface& s, int src_row, int x0, int x1) {
    for (int i = 0; i < 2; ++i) {
        if (cache_row_[static_cast<std::size_t>(i)] == src_row) {
            // The other slot is overwritten next, so the upper row that draw still points to
            // survives fetching the lower one.
            cache_next_ = 1 - i;
            return cache_[static_cast<std::size_t>(i)].data();
        }
    }
    auto slot = static_cast<std::size_t>(cache_next_);
    cache_next_ = 1 - cache_next_;
    // Only x0 to x1 gets filled, so the cached row serves only calls with that same range.
    cache_row_[slot] = src_row;
    std::uint32_t* out = cache_[slot].data();
    const std::uint8_t* src = s.px.data() + static_cast<std::ptrdiff_t>(src_row) * SCREEN_W;
    const std::uint16_t* a = cols_.a.data();
    const std::uint16_t* b = cols_.b.data();
    const std::uint16_t* w = cols_.w.data();
    for (int x = x0; x <= x1; ++x) {
        std::uint32_t p = rgb_[src[a[x]] & 15];
        out[x] = w[x] ? mix_rgb(p, rgb_[src[b[x]] & 15], w[x]) : p;
    }
    return out;
}

void FrameScaler::draw(const Surface& s, const Box& box, const Target& t) {
    int x0 = std::max(box.x, view_.x) - view_.x;
    int y0 = std::max(box.y, view_.y) - view_.y;
    // right() is one past the end, so x1 is the last column to draw, counted from the view's left
    // edge.
    int x1 = std::min(box.right(), view_.right()) - view_.x - 1;
    int y1 = std::min(box.bottom(), view_.bottom()) - view_.y - 1;
    if (x1 < x0 || y1 < y0 || !t.pixels) return;
    // Rows spread earlier belong to an older picture.
    cache_row_ = {-1, -1};
    const bool direct = t.layout.is_xrgb8888();
    for (int y = y0; y <= y1; ++y) {
        auto i = static_cast<std::size_t>(y);
        const std::uint32_t* row = row_rgb(s, rows_.a[i], x0, x1);
        if (std::uint32_t w = rows_.w[i]) {
            const std::uint32_t* lower = row_rgb(s, rows_.b[i], x0, x1);
            for (int x = x0; x <= x1; ++x) blend_[static_cast<std::size_t>(x)] = mix_rgb(row[x], lower[x], w);
            row = blend_.data();
        }
        int wy = view_.y + y;
        // The mixed colours already have this layout, so the row is copied without packing.
        if (direct) {
            std::memcpy(t.pixels + static_cast<std::ptrdiff_t>(wy) * t.pitch + static_cast<std::ptrdiff_t>(view_.x + x0) * 4,
                        row + x0, static_cast<std::size_t>(x1 - x0 + 1) * 4);
        } else {
            for (int x = x0; x <= x1; ++x) t.put(view_.x + x, wy, t.layout.pack(row[x]));
        }
    }
}

}  // namespace plat::sdl
