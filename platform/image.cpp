// Saved blocks: imagesize, getimage and putimage. The layout is described in
// saved_block.h; the same layout is the format of the card picture file.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/graph.h"
#include "platform/saved_block.h"
#include "platform/surface.h"

namespace {

struct Extent {
    std::int64_t l, t, w, h;
};

// The rectangle with its corners put in order, as left/top and size.
Extent extent_of(int left, int top, int right, int bottom) {
    std::int64_t l = std::min(left, right), r = std::max(left, right);
    std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    return {l, t, r - l + 1, b - t + 1};
}

// The eight pixels of one plane byte as eight bytes of 0 or 1, leftmost
// pixel (the high bit) in the lowest byte.
constexpr std::array<std::uint64_t, 256> make_spread() {
    std::array<std::uint64_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned i = 0; i < 8; ++i)
            if (b & (0x80u >> i)) t[b] |= std::uint64_t{1} << (8 * i);
    return t;
}
constexpr auto SPREAD = make_spread();
static_assert(std::endian::native == std::endian::little, "SPREAD is laid out for little-endian stores");
std::uint64_t spread(std::uint8_t b) { return SPREAD[b]; }

bool representable(const Extent& e) {
    return e.w <= plat::BLOCK_MAX_SIDE && e.h <= plat::BLOCK_MAX_SIDE;
}

}  // namespace

// 0 when a side is longer than the 16-bit header can hold.
unsigned imagesize(int left, int top, int right, int bottom) {
    Extent e = extent_of(left, top, right, bottom);
    if (!representable(e)) return 0;
    return static_cast<unsigned>(plat::block_bytes(static_cast<std::uint64_t>(e.w),
                                                   static_cast<std::uint64_t>(e.h)));
}

bool getimage(int left, int top, int right, int bottom, std::span<std::uint8_t> buf) {
    Extent e = extent_of(left, top, right, bottom);
    if (!representable(e)) return false;
    auto w = static_cast<std::uint64_t>(e.w), h = static_cast<std::uint64_t>(e.h);
    std::uint64_t need = plat::block_bytes(w, h);
    if (buf.size() < need) return false;

    std::memset(buf.data(), 0, need);
    buf[0] = static_cast<std::uint8_t>(w & 0xFF);
    buf[1] = static_cast<std::uint8_t>(w >> 8);
    buf[2] = static_cast<std::uint8_t>(h & 0xFF);
    buf[3] = static_cast<std::uint8_t>(h >> 8);

    // Only the on-screen part sets bits; the rest stays 0.
    const plat::Surface& s = plat::screen();
    std::int64_t x0 = std::max<std::int64_t>(e.l, 0);
    std::int64_t x1 = std::min<std::int64_t>(e.l + e.w - 1, SCREEN_W - 1);
    std::int64_t y0 = std::max<std::int64_t>(e.t, 0);
    std::int64_t y1 = std::min<std::int64_t>(e.t + e.h - 1, SCREEN_H - 1);
    for (std::int64_t sy = y0; sy <= y1; ++sy) {
        auto by = static_cast<std::uint64_t>(sy - e.t);
        for (std::int64_t sx = x0; sx <= x1; ++sx) {
            auto bx = static_cast<std::uint64_t>(sx - e.l);
            std::uint8_t v = s.at(static_cast<int>(sx), static_cast<int>(sy));
            for (int p = 0; p < plat::BLOCK_PLANES; ++p)
                if ((v >> p) & 1) buf[plat::block_byte_offset(w, bx, by, p)] |= plat::block_bit(bx);
        }
    }
    return true;
}

// Operations other than the four of PutOp are refused like a bad block.
bool putimage(int x, int y, std::span<const std::uint8_t> buf, int op) {
    if (op < COPY_PUT || op > AND_PUT) return false;
    auto size = plat::parse_block(buf);
    if (!size) return false;
    const std::uint64_t w = size->width, h = size->height;

    std::int64_t x0 = std::max<std::int64_t>(x, 0);
    std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + static_cast<std::int64_t>(w) - 1,
                                             SCREEN_W - 1);
    std::int64_t y0 = std::max<std::int64_t>(y, 0);
    std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + static_cast<std::int64_t>(h) - 1,
                                             SCREEN_H - 1);
    if (x0 > x1 || y0 > y1) return true;  // entirely off the screen: nothing to draw

    // Whole plane bytes are spread into eight pixel indices at a time, then
    // combined with the screen row by the operation.
    plat::Surface& s = plat::screen();
    const std::uint64_t row_bytes = plat::block_plane_row_bytes(w);
    const auto bx0 = static_cast<std::uint64_t>(x0 - x), bx1 = static_cast<std::uint64_t>(x1 - x);
    const std::uint64_t first_byte = bx0 / 8, last_byte = bx1 / 8;
    std::uint8_t decoded[SCREEN_W + 16];
    for (std::int64_t sy = y0; sy <= y1; ++sy) {
        auto by = static_cast<std::uint64_t>(sy - y);
        const std::uint8_t* planes = buf.data() + plat::BLOCK_HEADER_BYTES +
                                     by * plat::BLOCK_PLANES * row_bytes;
        for (std::uint64_t k = first_byte; k <= last_byte; ++k) {
            std::uint64_t v = spread(planes[k]) | spread(planes[row_bytes + k]) << 1 |
                              spread(planes[2 * row_bytes + k]) << 2 |
                              spread(planes[3 * row_bytes + k]) << 3;
            std::memcpy(decoded + (k - first_byte) * 8, &v, 8);
        }
        const std::uint8_t* src = decoded + (bx0 - first_byte * 8);
        std::uint8_t* d = s.px.data() + sy * SCREEN_W + x0;
        const auto n = static_cast<std::size_t>(x1 - x0 + 1);
        switch (op) {
            case COPY_PUT: std::memcpy(d, src, n); break;
            case XOR_PUT: for (std::size_t i = 0; i < n; ++i) d[i] ^= src[i]; break;
            case OR_PUT: for (std::size_t i = 0; i < n; ++i) d[i] |= src[i]; break;
            default: for (std::size_t i = 0; i < n; ++i) d[i] &= src[i]; break;
        }
    }
    s.touch({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
             static_cast<int>(y1)});
    return true;
}
