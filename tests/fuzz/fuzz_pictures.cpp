// The picture loader and putimage against arbitrary picture files and
// blocks whose headers claim any size: every put either draws exactly the
// block or, when the header does not fit the buffer, refuses and draws
// nothing; nothing reads past a block.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "state/globals.h"
#include "display/cards.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"
#include "platform/saved_block.h"
#include "platform/textfile.h"
#include "tests/fuzz/fuzz_entries.h"

namespace qor_fuzz {
namespace {

void open_screen() {
    static bool open = false;
    if (open) return;
    std::string error;
    plat::BackendOptions opt;
    opt.headless = true;
    if (!plat::headless::start(opt, &error) || initgraph(EGA, EGAHI) != 0) fail("no screen to put on");
    open = true;
}

// The colour the block gives its pixel (x, y), from the layout itself.
int pixel_of(std::span<const std::uint8_t> b, std::uint32_t w, std::uint32_t x, std::uint32_t y) {
    int c = 0;
    for (int p = 0; p < plat::BLOCK_PLANES; ++p)
        if (b[plat::block_byte_offset(w, x, y, p)] & plat::block_bit(x)) c |= 1 << p;
    return c;
}

// The screen pixels the block covers at (x, y), at most 16 x 16 of them,
// checked against want(block x, block y).
template <class Want>
void check_cover(int x, int y, std::uint32_t w, std::uint32_t h, Want want, const char* what) {
    const long x0 = std::max(0, x), y0 = std::max(0, y);
    const long x1 = std::min<long>({static_cast<long>(x) + w - 1, SCREEN_W - 1, x0 + 15});
    const long y1 = std::min<long>({static_cast<long>(y) + h - 1, SCREEN_H - 1, y0 + 15});
    for (long sy = y0; sy <= y1; ++sy)
        for (long sx = x0; sx <= x1; ++sx)
            check(getpixel(static_cast<int>(sx), static_cast<int>(sy)) ==
                      want(static_cast<std::uint32_t>(sx - x), static_cast<std::uint32_t>(sy - y)),
                  what);
}

void put_all_ways(std::span<const std::uint8_t> block, int x, int y) {
    const auto size = plat::parse_block(block);
    for (int op : {COPY_PUT, XOR_PUT, OR_PUT, AND_PUT}) {
        const bool drawn = putimage(x + 7 * op, y + 5 * op, block, op);
        check(drawn == size.has_value(), "putimage took a block its header does not fit, or refused a good one");
    }
    check(!putimage(x, y, block, 4) && !putimage(x, y, block, -1), "putimage took an unknown operation");
    if (!size) return;
    // A copy shows the block's own pixels; the same block put again with XOR
    // takes them all away.
    putimage(x, y, block, COPY_PUT);
    check_cover(x, y, size->width, size->height,
                [&](std::uint32_t bx, std::uint32_t by) { return pixel_of(block, size->width, bx, by); },
                "a copied block shows other pixels than its own");
    putimage(x, y, block, XOR_PUT);
    check_cover(x, y, size->width, size->height, [](std::uint32_t, std::uint32_t) { return 0; },
                "a block put twice with XOR leaves pixels");
}

}  // namespace

int pictures(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    open_screen();
    // A position from a little left of the screen to a little right of it.
    const int x = (data[0] | data[1] << 8) % 840 - 100;
    const int y = (data[2] | data[3] << 8) % 550 - 100;
    std::span<const std::uint8_t> file(data + 4, size - 4);

    dos::TextFile* f = dos::fopen_memory(file);
    read_graphics(f);
    dos::fclose(f);
    const std::size_t card = imagesize(0, 0, 60, 64), suit = imagesize(0, 0, 36, 36),
                      point = imagesize(0, 0, 30, 10);
    check(CARD.size() == card && CARD1.size() == card && XCARD.size() == card && RCARD.size() == card &&
              POINT.size() == point,
          "a picture buffer changed its size with the file");
    for (const Image& s : SUIT) check(s.size() == suit, "a suit buffer changed its size with the file");

    int k = 0;
    for (const Image* img : {&CARD, &CARD1, &SUIT[0], &SUIT[1], &SUIT[2], &SUIT[3], &POINT, &XCARD}) {
        put_all_ways(*img, x + 13 * k, y - 11 * k);
        ++k;
    }
    put_all_ways(file, x, y);
    check(dos::fcloseall() == 0, "a stream was left open");
    return 0;
}

}  // namespace qor_fuzz
