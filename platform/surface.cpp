#include "platform/surface.h"

#include "platform/draw_state.h"

namespace plat {

const std::array<std::uint8_t, 16> DEFAULT_PALETTE = {0,  1,  2,  3,  4,  5,  20, 7,
                                                      56, 57, 58, 59, 60, 61, 62, 63};

Surface& screen() {
    static Surface s;
    return s;
}

DrawState& draw_state() {
    static DrawState d;
    return d;
}

std::uint32_t hw_rgb(int hw) {
    // Bits 0..2 are blue, green, red at two thirds; bits 3..5 the same at one third.
    auto level = [hw](int hi, int lo) {
        return static_cast<std::uint32_t>(((hw >> hi) & 1) * 170 + ((hw >> lo) & 1) * 85);
    };
    return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

}  // namespace plat
