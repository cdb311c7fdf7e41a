// Turning the screen's palette indices into window pixels, scaled: the axis
// tables are worked out once per window size, so presenting a change costs a
// table look-up and at most one blend per axis for each window pixel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/geometry.h"
#include "platform/surface.h"

namespace plat::sdl {

// How a window pixel is laid out in memory: 2, 3 or 4 bytes, each channel a
// bit field (its shift and the bits it lacks from 8).
struct PixelLayout {
    int bytes = 4;
    int r_shift = 16, g_shift = 8, b_shift = 0;
    int r_loss = 0, g_loss = 0, b_loss = 0;
    std::uint32_t a_mask = 0;  // set to all ones in every pixel written
    // 0x00RRGGBB as a pixel of this layout.
    std::uint32_t pack(std::uint32_t rgb) const {
        std::uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
        return ((r >> r_loss) << r_shift) | ((g >> g_loss) << g_shift) | ((b >> b_loss) << b_shift) | a_mask;
    }
    bool is_xrgb8888() const {
        return bytes == 4 && r_shift == 16 && g_shift == 8 && b_shift == 0 && r_loss == 0 &&
               g_loss == 0 && b_loss == 0 && a_mask == 0;
    }
};

// A window's pixel memory.
struct Target {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes per row
    int w = 0, h = 0;
    PixelLayout layout;
    void put(int x, int y, std::uint32_t pixel) const;
};

class FrameScaler {
public:
    // Works out the tables for the screen shown in `view` of the window.
    void set_view(const Box& view);
    const Box& view() const { return view_; }

    // Takes the palette of s; true when its colours differ from the last ones.
    bool set_palette(const Surface& s);

    // The window box that shows the changed screen rectangle r (corners included).
    Box output_of(const Rect& r) const;

    // Draws the window pixels of `box` (clipped to the view) from the screen.
    void draw(const Surface& s, const Box& box, const Target& t);

private:
    const std::uint32_t* row_rgb(const Surface& s, int src_row, int x0, int x1);

    Box view_;
    AxisTaps cols_, rows_;
    std::array<std::uint32_t, 16> rgb_{};
    std::array<std::uint8_t, 16> palette_{};
    bool palette_set_ = false;
    // The last two source rows spread across the window (valid within one draw).
    std::array<std::vector<std::uint32_t>, 2> cache_;
    std::array<int, 2> cache_row_{-1, -1};
    int cache_next_ = 0;
    std::vector<std::uint32_t> blend_;
};

// Two 0x00RRGGBB colours mixed as (p * (256 - w) + q * w) / 256, w in 0..256.
inline std::uint32_t mix_rgb(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    std::uint32_t rb = ((p & 0xFF00FFu) * (256 - w) + (q & 0xFF00FFu) * w) >> 8;
    std::uint32_t g = ((p & 0x00FF00u) * (256 - w) + (q & 0x00FF00u) * w) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

}  // namespace plat::sdl
