// Saved blocks: imagesize, getimage and putimage. The layout is described in
// saved_block.h; the same layout is the format of the card picture file.
//
// The game puts the same few blocks over and over (the card face and back,
// the suit symbols, the marker, the highlight bars), so each block's pixels
// are kept decoded, together with a copy of the bytes they were decoded
// from. A put whose buffer still holds exactly those bytes copies the kept
// pixels; any change of the bytes (getimage into the buffer, bytes edited in
// place, another buffer at the same address) makes the comparison fail and
// the block is decoded afresh, so what is drawn is always the buffer as it is.
// Decoding every put instead takes a card put from about 0.16 to 2.3 us and
// self-play from over 1,000 matches a second to under 300
// (bench/render_bench, bench/selfplay_bench.sh); RenderExact's
// PutimageShowsTheBufferAsItIsNow (tests/platform/test_render_exact.cpp)
// holds the kept pixels to a put decoded pixel by pixel.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graph.h"
#include "platform/pixel_rows.h"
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

// The reverse of spread for one plane: bit `plane` of eight pixels (the
// leftmost in the lowest byte) gathered into one plane byte, leftmost pixel
// in the high bit. The multiplication moves bit 8i to bit 63 - i without
// carries, since the partial products never overlap there.
std::uint8_t gather(std::uint64_t eight_pixels, int plane) {
    std::uint64_t bits = (eight_pixels >> plane) & 0x0101010101010101ull;
    return static_cast<std::uint8_t>((bits * 0x8040201008040201ull) >> 56);
}

bool representable(const Extent& e) {
    return e.w <= plat::BLOCK_MAX_SIDE && e.h <= plat::BLOCK_MAX_SIDE;
}

// Row `by` of a block, all of it, as pixel indices.
void decode_row(const std::uint8_t* block, std::uint64_t w, std::uint64_t by, std::uint8_t* out) {
    const std::uint64_t row_bytes = plat::block_plane_row_bytes(w);
    const std::uint8_t* planes =
        block + plat::BLOCK_HEADER_BYTES + by * plat::BLOCK_PLANES * row_bytes;
    std::uint8_t eight[8];
    for (std::uint64_t k = 0; k < row_bytes; ++k) {
        std::uint64_t v = spread(planes[k]) | spread(planes[row_bytes + k]) << 1 |
                          spread(planes[2 * row_bytes + k]) << 2 |
                          spread(planes[3 * row_bytes + k]) << 3;
        const std::uint64_t n = std::min<std::uint64_t>(8, w - 8 * k);
        if (n == 8) {
            std::memcpy(out + 8 * k, &v, 8);
        } else {
            std::memcpy(eight, &v, 8);
            std::memcpy(out + 8 * k, eight, static_cast<std::size_t>(n));
        }
    }
}

// A block kept decoded. Blocks above MAX_KEPT_PIXELS (saved screens of
// windows, put once) are decoded row by row on the way instead, so the
// memory kept stays small whatever the game puts.
constexpr std::size_t KEPT_BLOCKS = 16;
constexpr std::uint64_t MAX_KEPT_PIXELS = 32 * 1024;

struct Kept {
    std::vector<std::uint8_t> bytes;   // the block's bytes, header included
    std::vector<std::uint8_t> pixels;  // width x height pixel indices, row by row
    std::uint64_t used = 0;            // when last put, for replacing the oldest
};
std::array<Kept, KEPT_BLOCKS> kept;
// The address of the buffer each slot was last filled from, apart from the
// slots themselves so that looking a buffer up reads two cache lines.
std::array<const std::uint8_t*, KEPT_BLOCKS> kept_address{};
std::uint64_t puts_so_far = 0;

// The slot for a buffer at this address: the one it had, else the one used
// longest ago.
std::size_t slot_for(const std::uint8_t* address) {
    for (std::size_t i = 0; i < KEPT_BLOCKS; ++i)
        if (kept_address[i] == address) return i;
    std::size_t oldest = 0;
    for (std::size_t i = 1; i < KEPT_BLOCKS; ++i)
        if (kept[i].used < kept[oldest].used) oldest = i;
    return oldest;
}

// The decoded pixels of a block of `need` bytes, decoded now unless the
// slot already holds this buffer's bytes.
const std::uint8_t* decoded(std::span<const std::uint8_t> block, std::uint64_t w, std::uint64_t h,
                            std::uint64_t need) {
    const std::size_t i = slot_for(block.data());
    Kept& k = kept[i];
    k.used = ++puts_so_far;
    if (kept_address[i] == block.data() && k.bytes.size() == need &&
        std::memcmp(k.bytes.data(), block.data(), static_cast<std::size_t>(need)) == 0)
        return k.pixels.data();
    kept_address[i] = block.data();
    k.bytes.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(need));
    k.pixels.resize(static_cast<std::size_t>(w * h));
    for (std::uint64_t by = 0; by < h; ++by)
        decode_row(k.bytes.data(), w, by, k.pixels.data() + by * w);
    return k.pixels.data();
}

// Rows of decoded pixels, `stride` apart, onto the screen by the operation.
void put_rows(std::uint8_t* d, const std::uint8_t* src, std::size_t stride, std::size_t n,
              std::size_t rows, int op) {
    if (op == COPY_PUT) plat::rows::copy(d, SCREEN_W, src, stride, n, rows);
    else plat::rows::combine(d, SCREEN_W, src, stride, n, rows, op);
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

    buf[0] = static_cast<std::uint8_t>(w & 0xFF);
    buf[1] = static_cast<std::uint8_t>(w >> 8);
    buf[2] = static_cast<std::uint8_t>(h & 0xFF);
    buf[3] = static_cast<std::uint8_t>(h >> 8);
    buf[4] = buf[5] = 0;

    // Each row of the block is taken into a row of pixels (0 off the
    // screen), then eight pixels at a time go into the four plane bytes.
    const plat::Surface& s = plat::screen();
    const std::uint64_t row_bytes = plat::block_plane_row_bytes(w);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(row_bytes * 8));
    std::int64_t x0 = std::max<std::int64_t>(e.l, 0);
    std::int64_t x1 = std::min<std::int64_t>(e.l + e.w - 1, SCREEN_W - 1);
    for (std::uint64_t by = 0; by < h; ++by) {
        std::fill(row.begin(), row.end(), 0);
        const std::int64_t sy = e.t + static_cast<std::int64_t>(by);
        if (sy >= 0 && sy < SCREEN_H && x0 <= x1)
            std::memcpy(row.data() + (x0 - e.l), s.px.data() + sy * SCREEN_W + x0,
                        static_cast<std::size_t>(x1 - x0 + 1));
        std::uint8_t* planes =
            buf.data() + plat::BLOCK_HEADER_BYTES + by * plat::BLOCK_PLANES * row_bytes;
        for (std::uint64_t k = 0; k < row_bytes; ++k) {
            std::uint64_t v;
            std::memcpy(&v, row.data() + 8 * k, 8);
            for (int p = 0; p < plat::BLOCK_PLANES; ++p)
                planes[static_cast<std::uint64_t>(p) * row_bytes + k] = gather(v, p);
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

    plat::Surface& s = plat::screen();
    const auto bx0 = static_cast<std::uint64_t>(x0 - x);
    const auto n = static_cast<std::size_t>(x1 - x0 + 1);
    if (w * h <= MAX_KEPT_PIXELS) {
        const std::uint8_t* pixels = decoded(buf, w, h, plat::block_bytes(w, h));
        put_rows(s.px.data() + y0 * SCREEN_W + x0,
                 pixels + static_cast<std::uint64_t>(y0 - y) * w + bx0,
                 static_cast<std::size_t>(w), n, static_cast<std::size_t>(y1 - y0 + 1), op);
    } else {
        std::vector<std::uint8_t> row(
            static_cast<std::size_t>(plat::block_plane_row_bytes(w) * 8));
        for (std::int64_t sy = y0; sy <= y1; ++sy) {
            decode_row(buf.data(), w, static_cast<std::uint64_t>(sy - y), row.data());
            put_rows(s.px.data() + sy * SCREEN_W + x0, row.data() + bx0, 0, n, 1, op);
        }
    }
    s.touch({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
             static_cast<int>(y1)});
    return true;
}
