// The fast paths of the surface (decoded blocks kept for reuse, glyphs kept
// rasterised, the flood fill's word masks, the row writers' overlapping
// pieces) must draw exactly what the plain algorithms draw. Three kinds of
// check:
// - a fixed scene of the calls the game makes, with the screen's hash and
//   the changed area after every step recorded from the plain algorithms
//   (the drawing code as it was before the fast paths); a deliberate change
//   of a font or of a drawing rule means recording them anew;
// - putimage and floodfill against small reference versions kept here, on
//   random screens, with the same buffers changed between calls the way the
//   game changes them (getimage into a buffer that was put before, bytes
//   edited in place, a vector that moves);
// - the row writers against byte loops, at every run length a row of the
//   screen can have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/pixel_rows.h"
#include "platform/saved_block.h"
#include "tests/platform/surface_fixture.h"

namespace qor_test {
namespace {

using Block = std::vector<std::uint8_t>;

std::uint64_t screen_hash() {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : plat::screen().px) h = (h ^ b) * 1099511628211ull;
    return h;
}

// xorshift32: the same pseudo-random pictures on every run.
struct Rng {
    std::uint32_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// A w x h block whose plane bytes are random.
Block random_block(int w, int h, std::uint32_t seed) {
    Block b(imagesize(0, 0, w - 1, h - 1), 0);
    b[0] = static_cast<std::uint8_t>(w & 0xFF);
    b[1] = static_cast<std::uint8_t>(w >> 8);
    b[2] = static_cast<std::uint8_t>(h & 0xFF);
    b[3] = static_cast<std::uint8_t>(h >> 8);
    Rng r{seed};
    for (std::size_t i = plat::BLOCK_HEADER_BYTES; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(r.next() >> 7);
    return b;
}

std::string all_codes(int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) s.push_back(static_cast<char>(c));
    return s;
}

// ---------------------------------------------------------------------------
// The scene: each step draws on what the steps before left, so that what is
// kept from one call for the next is put to the test.

struct Step {
    const char* name;
    std::function<void()> draw;
    std::uint64_t hash;  // of the screen after the step
    plat::Rect dirty;    // the area the step marked as changed
};

// Blocks of the game's sizes (card, suit symbol, marker, highlight bar) and a
// buffer that getimage fills.
struct SceneBlocks {
    Block card = random_block(61, 65, 1);
    Block back = random_block(61, 65, 2);
    Block suit = random_block(37, 37, 3);
    Block marker = random_block(31, 11, 4);
    Block bar = random_block(420, 14, 5);
    Block saved;
};

void text_rows(int font, int size, int x, int y, int step_y, int per_row) {
    settextstyle(font, 0, size);
    const int last = font == DEFAULT_FONT ? 127 : 239;
    for (int c = 32, row = 0; c <= last; c += per_row, ++row) {
        setcolor(1 + row % 15);
        outtextxy(x, y + row * step_y, all_codes(c, std::min(c + per_row - 1, last)).c_str());
    }
}

std::vector<Step> scene(SceneBlocks& b) {
    return {
        {"table", [] {
             setfillstyle(SOLID_FILL, 9);
             bar(0, 0, 639, 349);
             setfillstyle(SOLID_FILL, 2);
             bar(300, 120, 100, 50);
             bar(-20, -20, 30, 40);
         }, 0xde45e9302c5e00f5ull, {0, 0, 639, 349}},
        {"cards", [&b] {
             for (int i = 0; i < 4; ++i) {
                 putimage(260 + 61 * i, 250, b.card, COPY_PUT);
                 putimage(272 + 61 * i, 266, b.suit, COPY_PUT);
                 putimage(260 + 61 * i, 20, b.back, COPY_PUT);
             }
             putimage(-30, 10, b.card, COPY_PUT);
             putimage(610, 100, b.card, COPY_PUT);
             putimage(200, 320, b.back, COPY_PUT);
             putimage(400, -40, b.suit, COPY_PUT);
             putimage(-5, 345, b.marker, COPY_PUT);
             putimage(275, 316, b.marker, COPY_PUT);
         }, 0x32abed97f9e7c407ull, {0, 10, 639, 349}},
        {"xor, or, and", [&b] {
             putimage(110, 200, b.bar, XOR_PUT);
             putimage(300, 100, b.card, OR_PUT);
             putimage(330, 130, b.back, AND_PUT);
             putimage(250, 205, b.bar, XOR_PUT);
             putimage(500, 340, b.bar, XOR_PUT);
         }, 0x134273565094342dull, {110, 100, 639, 349}},
        {"block edited in place", [&b] {
             putimage(20, 150, b.card, COPY_PUT);
             for (std::size_t i = 6; i < b.card.size(); i += 97) b.card[i] ^= 0x5A;
             putimage(90, 150, b.card, COPY_PUT);
             b.card[b.card.size() - 1] ^= 0x01;  // the last byte alone
             putimage(160, 150, b.card, COPY_PUT);
         }, 0xf6cd057ba585a529ull, {20, 150, 220, 214}},
        {"block moved to a new buffer", [&b] {
             Block moved = b.card;
             b.card.clear();
             b.card.shrink_to_fit();
             moved[100] ^= 0xFF;
             putimage(20, 220, moved, COPY_PUT);
             b.card = std::move(moved);
             putimage(90, 220, b.card, XOR_PUT);
         }, 0xe7e7123203cc6240ull, {20, 220, 150, 284}},
        {"getimage and back", [&b] {
             b.saved.assign(imagesize(200, 100, 330, 180), 0);
             getimage(200, 100, 330, 180, b.saved);
             setfillstyle(SOLID_FILL, 11);
             bar(190, 90, 340, 190);
             putimage(200, 100, b.saved, COPY_PUT);
         }, 0x6eb20739df487474ull, {190, 90, 340, 190}},
        {"getimage into a buffer put before", [&b] {
             putimage(5, 5, b.saved, COPY_PUT);
             getimage(400, 200, 530, 280, b.saved);  // same size, other pixels
             putimage(5, 5, b.saved, COPY_PUT);
             b.saved[6] ^= 0xF0;
             b.saved[b.saved.size() / 2] ^= 0x0F;
             putimage(560, 300, b.saved, COPY_PUT);
             getimage(-20, -10, 110, 70, b.saved);  // partly off the screen
             putimage(300, 20, b.saved, XOR_PUT);
         }, 0x7dbac982968194b3ull, {5, 5, 639, 349}},
        {"bitmap font", [] {
             settextjustify(LEFT_TEXT, TOP_TEXT);
             text_rows(DEFAULT_FONT, 1, 2, 2, 9, 48);
             text_rows(DEFAULT_FONT, 2, 2, 40, 17, 32);
             settextjustify(CENTER_TEXT, CENTER_TEXT);
             setcolor(0);
             outtextxy(329, 159, "10");
             setcolor(4);
             outtextxy(574, 290, "-1234");
             settextstyle(DEFAULT_FONT, 0, 2);
             outtextxy(50, 162, "12");
             settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
             outtextxy(639, 349, "AZ");
         }, 0xb9a8d68b2ce8e424ull, {2, 2, 636, 347}},
        {"small font", [] {
             settextjustify(LEFT_TEXT, TOP_TEXT);
             text_rows(SMALL_FONT, 5, 4, 150, 11, 52);
             settextjustify(CENTER_TEXT, CENTER_TEXT);
             setcolor(14);
             settextstyle(SMALL_FONT, 0, 5);
             outtextxy(304, 224, "\x82\xa0\xe8\x20\xa2\xa7\xef\xe2\xaa\xa0");
             settextstyle(SMALL_FONT, 0, 4);  // another size between two of size 5
             outtextxy(304, 240, "\x82\xa0\xe8\x20\xa2\xa7\xef\xe2\xaa\xa0");
             settextstyle(SMALL_FONT, 0, 5);
             outtextxy(304, 256, "\x82\xa0\xe8\x20\xa2\xa7\xef\xe2\xaa\xa0");
         }, 0x3d1324b560e76447ull, {4, 149, 387, 260}},
        {"triplex size 4", [] {
             settextjustify(LEFT_TEXT, BOTTOM_TEXT);
             text_rows(TRIPLEX_FONT, 4, 0, 40, 30, 26);
             settextjustify(CENTER_TEXT, CENTER_TEXT);
             setcolor(15);
             outtextxy(320, 330, "\x8a\xae\xe0\xa2 Qorv");
         }, 0xb86d4c68eb39ba6bull, {0, 15, 621, 348}},
        {"triplex user sizes", [] {
             settextstyle(TRIPLEX_FONT, 0, USER_CHAR_SIZE);
             setusercharsize(3, 1, 7, 3);
             settextjustify(CENTER_TEXT, CENTER_TEXT);
             setcolor(13);
             outtextxy(320, 80, "\x8a\x8e\x90\x82\x80 QOR");
             setusercharsize(1, 2, 1, 2);  // small enough for the single strokes
             setcolor(12);
             outtextxy(320, 170, all_codes(32, 111).c_str());
             outtextxy(320, 190, all_codes(112, 191).c_str());
             outtextxy(320, 210, all_codes(192, 239).c_str());
             setusercharsize(3, 1, 7, 3);
             outtextxy(320, 280, "\xa0\xa1\xa2 wxyz");
         }, 0x5ad9210b2b70ee4cull, {42, 64, 594, 308}},
        {"texts at the edges", [] {
             const std::string s = "\x86\x98\x99" "10 \xf0\xa6 W";
             settextjustify(CENTER_TEXT, CENTER_TEXT);
             struct Style {
                 int font, size;
             } styles[] = {{DEFAULT_FONT, 1}, {DEFAULT_FONT, 2}, {SMALL_FONT, 5}, {TRIPLEX_FONT, 4},
                           {TRIPLEX_FONT, USER_CHAR_SIZE}};
             setusercharsize(3, 1, 7, 3);
             int colour = 1;
             for (const Style& st : styles)
                 for (auto [x, y] : {std::pair{0, 175}, {639, 175}, {320, 0}, {320, 349},
                                     {0, 0}, {639, 349}, {-60, 175}, {700, 100}})
                 {
                     settextstyle(st.font, 0, st.size);
                     setcolor(colour++ % 16);
                     outtextxy(x, y, s.c_str());
                 }
         }, 0x7107800545ba5d98ull, {0, 0, 639, 349}},
        {"texts against the right edge", [] {
             // Glyphs that end in the last pixels of a row, whatever their width.
             settextjustify(RIGHT_TEXT, TOP_TEXT);
             struct Style {
                 int font, size;
             } styles[] = {{DEFAULT_FONT, 1}, {SMALL_FONT, 5}, {TRIPLEX_FONT, 4}};
             int y = 2;
             for (const Style& st : styles) {
                 settextstyle(st.font, 0, st.size);
                 for (int x = 632; x <= 639; ++x, y += 14) {
                     setcolor(1 + x % 15);
                     outtextxy(x, y, "il1W\x8c\xa8");
                 }
             }
         }, 0x029af7c5f7ce690cull, {519, 2, 637, 345}},
        {"score board ovals", [] {
             for (auto [cx, lower, upper] : {std::tuple{50, 4, 5}, {140, 12, 13}}) {
                 setcolor(1);
                 setfillstyle(SOLID_FILL, lower);
                 fillellipse(cx, 172, 40, 28);
                 line(cx - 40, 172, cx + 40, 172);
                 setfillstyle(SOLID_FILL, upper);
                 floodfill(cx, 170, 1);
             }
             setcolor(9);
             setfillstyle(SOLID_FILL, 12);
             fillellipse(99, 273, 16, 10);
             fillellipse(99, 63, 16, 10);
         }, 0x8d85c68478a34e52ull, {10, 53, 180, 283}},
        {"irregular fills", [] {
             setfillstyle(SOLID_FILL, 6);
             bar(400, 20, 620, 140);
             setcolor(3);
             rectangle(399, 19, 621, 141);  // closes the ring around the inner box
             rectangle(410, 30, 610, 130);
             line(410, 80, 560, 80);      // a wall with a gap on the right
             line(470, 30, 470, 70);      // a dead end
             circle(520, 105, 15);        // an island
             circle(440, 50, 8);          // a pocket that stays unfilled
             line(580, 31, 600, 129);     // a diagonal wall: no leak through its corners
             putpixel(540, 60, 3);
             setfillstyle(SOLID_FILL, 10);
             floodfill(420, 40, 3);
             setfillstyle(SOLID_FILL, 3);  // fill colour is the border colour
             floodfill(605, 40, 3);
             setfillstyle(SOLID_FILL, 6);  // the ring mostly holds the fill colour already
             floodfill(405, 25, 3);
             floodfill(410, 30, 3);        // seed on the border: nothing
         }, 0xa4c175957e2e24beull, {399, 19, 621, 141}},
        {"round shapes", [] {
             setcolor(15);
             for (int r : {0, 1, 2, 5, 17, 40, 300}) circle(320, 175, r);
             setfillstyle(SOLID_FILL, 8);
             setcolor(14);
             fillellipse(0, 0, 30, 20);
             fillellipse(639, 349, 3, 50);
             fillellipse(320, 40, 0, 0);
             fillellipse(320, 60, 70, 1);
         }, 0x0144961ae63593daull, {0, 0, 639, 349}},
        {"whole screen fill", [] {
             setcolor(7);
             line(0, 200, 639, 210);
             setfillstyle(SOLID_FILL, 1);
             floodfill(320, 100, 7);
         }, 0xf07cbed91cc942faull, {0, 0, 639, 210}},
    };
}

using RenderExact = SurfaceTest;

TEST_F(RenderExact, SceneMatchesThePlainAlgorithms) {
    SceneBlocks blocks;
    for (const Step& s : scene(blocks)) {
        SCOPED_TRACE(s.name);
        scr().dirty = plat::Rect{};
        s.draw();
        char got[32];
        std::snprintf(got, sizeof got, "0x%016llx", static_cast<unsigned long long>(screen_hash()));
        char want[32];
        std::snprintf(want, sizeof want, "0x%016llx", static_cast<unsigned long long>(s.hash));
        EXPECT_STREQ(got, want);
        const plat::Rect& d = scr().dirty;
        EXPECT_EQ((std::vector<int>{d.l, d.t, d.r, d.b}),
                  (std::vector<int>{s.dirty.l, s.dirty.t, s.dirty.r, s.dirty.b}));
    }
}

// The scene twice in a row draws the same twice: nothing kept from the first
// run leaks into the second.
TEST_F(RenderExact, SceneRepeatsExactly) {
    std::vector<std::uint64_t> first;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(initgraph(EGA, EGAHI), 0);  // the same screen and drawing state each time
        SceneBlocks blocks;
        int i = 0;
        for (const Step& s : scene(blocks)) {
            s.draw();
            if (run == 0) first.push_back(screen_hash());
            else EXPECT_EQ(screen_hash(), first[static_cast<std::size_t>(i)]) << s.name;
            ++i;
        }
    }
}

// ---------------------------------------------------------------------------
// putimage and floodfill against reference versions

// Pixel by pixel, straight from the layout.
void reference_putimage(std::vector<std::uint8_t>& px, int x, int y, const Block& b, int op) {
    const int w = b[0] | b[1] << 8, h = b[2] | b[3] << 8;
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            const int sx = x + bx, sy = y + by;
            if (!on_screen(sx, sy)) continue;
            std::uint8_t v = 0;
            for (int p = 0; p < plat::BLOCK_PLANES; ++p)
                if (b[plat::block_byte_offset(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(bx),
                                              static_cast<std::uint64_t>(by), p)] &
                    plat::block_bit(static_cast<std::uint64_t>(bx)))
                    v = static_cast<std::uint8_t>(v | 1 << p);
            std::uint8_t& d = px[static_cast<std::size_t>(sy * SCREEN_W + sx)];
            switch (op) {
                case COPY_PUT: d = v; break;
                case XOR_PUT: d ^= v; break;
                case OR_PUT: d |= v; break;
                default: d &= v; break;
            }
        }
}

// Breadth first over the four neighbours.
void reference_floodfill(std::vector<std::uint8_t>& px, int x, int y, int border, int colour) {
    if (!on_screen(x, y) || px[static_cast<std::size_t>(y * SCREEN_W + x)] == border) return;
    std::vector<bool> seen(px.size());
    std::deque<std::pair<int, int>> todo{{x, y}};
    seen[static_cast<std::size_t>(y * SCREEN_W + x)] = true;
    while (!todo.empty()) {
        auto [cx, cy] = todo.front();
        todo.pop_front();
        px[static_cast<std::size_t>(cy * SCREEN_W + cx)] = static_cast<std::uint8_t>(colour);
        for (auto [nx, ny] : {std::pair{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}) {
            if (!on_screen(nx, ny)) continue;
            auto i = static_cast<std::size_t>(ny * SCREEN_W + nx);
            if (seen[i] || px[i] == border) continue;
            seen[i] = true;
            todo.push_back({nx, ny});
        }
    }
}

std::vector<std::uint8_t> pixels() { return {plat::screen().px.begin(), plat::screen().px.end()}; }

// Puts of a few buffers that live on between calls, with their bytes
// changed now and then: each put must show the buffer as it is at that call.
TEST_F(RenderExact, PutimageShowsTheBufferAsItIsNow) {
    Rng r{12345};
    for (auto& p : scr().px) p = static_cast<std::uint8_t>(r.below(16));
    std::vector<std::uint8_t> want = pixels();

    const int sizes[][2] = {{61, 65}, {37, 37}, {31, 11}, {420, 14}, {1, 1}, {9, 3}, {640, 350}};
    std::vector<Block> blocks;
    for (std::uint32_t i = 0; i < std::size(sizes); ++i)
        blocks.push_back(random_block(sizes[i][0], sizes[i][1], 100 + i));

    for (int n = 0; n < 600; ++n) {
        Block& b = blocks[static_cast<std::size_t>(r.below(static_cast<int>(blocks.size())))];
        switch (r.below(8)) {
            case 0:  // one byte changed in place
                b[static_cast<std::size_t>(6 + r.below(static_cast<int>(b.size()) - 6))] ^=
                    static_cast<std::uint8_t>(1 + r.below(255));
                break;
            case 1: {  // the buffer taken from the screen (at its own size)
                const int w = b[0] | b[1] << 8, h = b[2] | b[3] << 8;
                const int l = r.below(700) - 30, t = r.below(400) - 25;
                ASSERT_TRUE(getimage(l, t, l + w - 1, t + h - 1, b));
                break;
            }
            case 2: {  // the bytes move to another allocation
                Block moved(b.begin(), b.end());
                b.swap(moved);
                break;
            }
            default: break;
        }
        const int x = r.below(700) - 60, y = r.below(420) - 50, op = r.below(4);
        ASSERT_TRUE(putimage(x, y, b, op));
        reference_putimage(want, x, y, b, op);
        ASSERT_EQ(pixels(), want) << "put " << n << " at " << x << "," << y << " op " << op;
    }
}

TEST_F(RenderExact, FloodfillFillsTheSameRegionAsABreadthFirstSearch) {
    Rng r{777};
    for (int n = 0; n < 40; ++n) {
        // A screen of mostly one colour with walls of a border colour: lines,
        // outlines, scattered pixels, some of them touching only at corners.
        cleardevice();
        setfillstyle(SOLID_FILL, r.below(16));
        bar(0, 0, 639, 349);
        const int border = r.below(16);
        setcolor(border);
        for (int k = 0; k < 30; ++k) {
            switch (r.below(4)) {
                case 0: line(r.below(640), r.below(350), r.below(640), r.below(350)); break;
                case 1: circle(r.below(640), r.below(350), r.below(120)); break;
                case 2: rectangle(r.below(640), r.below(350), r.below(640), r.below(350)); break;
                default:
                    for (int d = 0; d < 200; ++d) putpixel(r.below(640), r.below(350), border);
            }
        }
        for (int k = 0; k < 500; ++k) putpixel(r.below(640), r.below(350), r.below(16));
        std::vector<std::uint8_t> want = pixels();
        const int x = r.below(640), y = r.below(350), colour = r.below(16);
        setfillstyle(SOLID_FILL, colour);
        floodfill(x, y, border);
        reference_floodfill(want, x, y, border, colour);
        ASSERT_EQ(pixels(), want) << "fill " << n << " from " << x << "," << y;
    }
}

// ---------------------------------------------------------------------------
// The row writers against byte loops

// Copies, fills and the three combinations of a few rows of every length,
// at every alignment within a 32-byte piece, between random rows: the bytes
// written are the loop's, and not one byte beside the rows changes.
TEST(RenderRows, EveryRunLengthWritesWhatAByteLoopWrites) {
    constexpr std::size_t STRIDE = SCREEN_W + 40, ROWS = 3;
    Rng r{4242};
    auto random_bytes = [&r](std::size_t n) {
        std::vector<std::uint8_t> v(n);
        for (auto& b : v) b = static_cast<std::uint8_t>(r.next() >> 5);
        return v;
    };
    const std::vector<std::uint8_t> src = random_bytes(STRIDE * ROWS + 64);
    for (std::size_t n = 1; n <= SCREEN_W; n += n < 80 ? 1 : 37) {
        for (std::size_t at = 0; at < 32; at += n < 80 ? 1 : 7) {
            for (int op = 0; op <= 4; ++op) {  // 0 copy, 1..3 combine, 4 fill
                std::vector<std::uint8_t> got = random_bytes(STRIDE * ROWS + 64), want = got;
                const auto value = static_cast<std::uint8_t>(r.next());
                std::uint8_t* d = got.data() + at;
                const std::uint8_t* s = src.data() + (at * 5 + 3) % 32;
                if (op == 0) plat::rows::copy(d, STRIDE, s, STRIDE, n, ROWS);
                else if (op == 4) plat::rows::fill(d, STRIDE, n, ROWS, value);
                else plat::rows::combine(d, STRIDE, s, STRIDE, n, ROWS, op);
                for (std::size_t row = 0; row < ROWS; ++row)
                    for (std::size_t i = 0; i < n; ++i) {
                        std::uint8_t& w = want[at + row * STRIDE + i];
                        const std::uint8_t v = s[row * STRIDE + i];
                        w = op == 0 ? v : op == 1 ? w ^ v : op == 2 ? w | v : op == 3 ? w & v : value;
                    }
                ASSERT_EQ(got, want) << "n " << n << " at " << at << " op " << op;
            }
        }
    }
}

}  // namespace
}  // namespace qor_test
