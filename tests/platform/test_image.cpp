// Saved blocks: their size, their byte layout, and getimage / putimage.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/saved_block.h"
#include "tests/platform/surface_fixture.h"

namespace qor_test {
namespace {

using Block = std::vector<std::uint8_t>;

// A screen on which neighbouring pixels differ and all sixteen colours occur
// in every row and column.
void paint_pattern() {
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) putpixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
}

std::vector<std::uint8_t> snapshot() {
    return {plat::screen().px.begin(), plat::screen().px.end()};
}

Block grab(int l, int t, int r, int b) {
    Block buf(imagesize(l, t, r, b), 0);
    EXPECT_TRUE(getimage(l, t, r, b, buf));
    return buf;
}

// ---------------------------------------------------------------------------
// imagesize

struct SizeCase {
    int l, t, r, b;
    unsigned bytes;
};

TEST(ImageSize, FollowsTheBlockLayout) {
    const SizeCase cases[] = {
        {0, 0, 60, 64, 2086},      // a card picture, 61 x 65
        {0, 0, 36, 36, 746},       // a suit symbol, 37 x 37
        {0, 0, 30, 10, 182},       // the marker, 31 x 11
        {0, 0, 419, 13, 2974},     // the sign-in highlight bar, 420 x 14
        {0, 0, 175, 13, 1238},     // the menu highlight bar, 176 x 14
        {5, 5, 5, 5, 10},          // one pixel: one byte in each plane
        {0, 0, 7, 0, 10},          // 8 pixels still fit one byte
        {0, 0, 8, 0, 14},          // 9 need two
        {60, 64, 0, 0, 2086},      // corners in either order
        {-100, -100, -40, -36, 2086},  // off the screen it is the same size
        {0, 0, 65534, 0, 6 + 4 * 8192},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(imagesize(c.l, c.t, c.r, c.b), c.bytes)
            << c.l << "," << c.t << "," << c.r << "," << c.b;
}

TEST(ImageSize, SidesTheHeaderCannotHoldGiveZero) {
    EXPECT_EQ(imagesize(0, 0, 65535, 0), 0u);
    EXPECT_EQ(imagesize(0, 0, 0, 65535), 0u);
    EXPECT_EQ(imagesize(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
    Block buf(64, 0);
    EXPECT_FALSE(getimage(0, 0, 65535, 0, buf));
}

// ---------------------------------------------------------------------------
// The byte layout, against a block worked out by hand

using ImageLayout = SurfaceTest;

TEST_F(ImageLayout, PlanesPerRowLeftmostPixelInTheHighBit) {
    // A 10 x 2 block at (100, 50): two bytes per plane row.
    putpixel(100, 50, 1);   // plane 0
    putpixel(101, 50, 6);   // planes 1 and 2
    putpixel(109, 50, 8);   // plane 3, in the second byte
    putpixel(108, 51, 15);  // every plane
    const Block want = {
        10, 0, 2, 0, 0, 0,
        // row 0: planes 0, 1, 2, 3
        0x80, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x40,
        // row 1
        0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80,
    };
    EXPECT_EQ(grab(100, 50, 109, 51), want);

    cleardevice();
    ASSERT_TRUE(putimage(300, 200, want, COPY_PUT));
    EXPECT_EQ(getpixel(300, 200), 1);
    EXPECT_EQ(getpixel(301, 200), 6);
    EXPECT_EQ(getpixel(309, 200), 8);
    EXPECT_EQ(getpixel(308, 201), 15);
    EXPECT_EQ(getpixel(302, 200), 0);
}

// ---------------------------------------------------------------------------
// getimage and putimage on the screen

class ImageTest : public SurfaceTest {};

struct RoundTrip {
    const char* name;
    int l, t, w, h;
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name << " " << c.w << "x" << c.h << " at (" << c.l << "," << c.t << ")";
}

class ImageRoundTrip : public ImageTest, public ::testing::WithParamInterface<RoundTrip> {};

// A block put back where it was taken restores the screen exactly, and
// changes nothing else; parts off the screen read as 0 and are not drawn.
TEST_P(ImageRoundTrip, RestoresTheRectangleExactly) {
    const RoundTrip& c = GetParam();
    const int r = c.l + c.w - 1, b = c.t + c.h - 1;
    paint_pattern();
    const std::vector<std::uint8_t> before = snapshot();
    Block block = grab(c.l, c.t, r, b);
    ASSERT_EQ(block.size(), plat::block_bytes(static_cast<unsigned>(c.w), static_cast<unsigned>(c.h)));
    EXPECT_EQ(block[0] | block[1] << 8, c.w);
    EXPECT_EQ(block[2] | block[3] << 8, c.h);
    EXPECT_EQ(block[4] | block[5], 0);

    setfillstyle(SOLID_FILL, 0);
    bar(c.l, c.t, r, b);
    scr().dirty = plat::Rect{};
    ASSERT_TRUE(putimage(c.l, c.t, block, COPY_PUT));
    EXPECT_EQ(snapshot(), before);

    // The off-screen part reads as 0: the same block over a cleared screen,
    // taken again, gives the same bytes.
    cleardevice();
    ASSERT_TRUE(putimage(c.l, c.t, block, COPY_PUT));
    EXPECT_EQ(grab(c.l, c.t, r, b), block);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, ImageRoundTrip,
    ::testing::Values(RoundTrip{"Card", 100, 60, 61, 65}, RoundTrip{"Suit", 13, 77, 37, 37},
                      RoundTrip{"Marker", 200, 300, 31, 11}, RoundTrip{"OnePixel", 7, 7, 1, 1},
                      RoundTrip{"EightWide", 8, 0, 8, 3}, RoundTrip{"NineWide", 3, 0, 9, 3},
                      RoundTrip{"WholeScreen", 0, 0, 640, 350},
                      RoundTrip{"PastLeft", -5, 10, 61, 65}, RoundTrip{"PastRight", 600, 10, 61, 65},
                      RoundTrip{"PastTop", 10, -7, 37, 37},
                      RoundTrip{"PastBottom", 10, 320, 61, 65},
                      RoundTrip{"PastTopLeft", -30, -30, 61, 65},
                      RoundTrip{"PastBottomRight", 620, 330, 61, 65},
                      RoundTrip{"AllOff", -100, -100, 37, 37}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ImageTest, OffScreenPartsReadAsZero) {
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 349);
    Block block = grab(-8, -1, 7, 0);  // 16 x 2: only (0..7, 0) is on the screen
    const Block want = {16, 0, 2, 0, 0, 0,
                        0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
    EXPECT_EQ(block, want);
}

// A block put across an edge shows the part of it that falls on the screen.
TEST_F(ImageTest, PutimageClipsAtEveryEdge) {
    paint_pattern();
    const Block block = grab(100, 100, 160, 164);
    const std::vector<std::uint8_t> source = snapshot();
    for (Pixel at : {Pixel{-10, -10}, Pixel{620, 5}, Pixel{5, 300}, Pixel{600, 320},
                     Pixel{-60, 0}, Pixel{639, 349}}) {
        SCOPED_TRACE(std::to_string(at.first) + "," + std::to_string(at.second));
        cleardevice();
        scr().dirty = plat::Rect{};
        ASSERT_TRUE(putimage(at.first, at.second, block, COPY_PUT));
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                int bx = x - at.first, by = y - at.second;
                bool in = bx >= 0 && bx < 61 && by >= 0 && by < 65;
                int want = in ? source[static_cast<std::size_t>((100 + by) * SCREEN_W + 100 + bx)] : 0;
                ASSERT_EQ(getpixel(x, y), want) << x << "," << y;
            }
        plat::Rect& d = scr().dirty;
        EXPECT_EQ(d.l, std::max(at.first, 0));
        EXPECT_EQ(d.t, std::max(at.second, 0));
        EXPECT_EQ(d.r, std::min(at.first + 60, SCREEN_W - 1));
        EXPECT_EQ(d.b, std::min(at.second + 64, SCREEN_H - 1));
    }
}

TEST_F(ImageTest, PutimageEntirelyOffTheScreenDrawsNothing) {
    paint_pattern();
    const Block block = grab(0, 0, 60, 64);
    cleardevice();
    scr().dirty = plat::Rect{};
    for (Pixel at : {Pixel{-61, 0}, Pixel{640, 0}, Pixel{0, -65}, Pixel{0, 350},
                     Pixel{INT_MIN, INT_MIN}, Pixel{INT_MAX, INT_MAX}})
        EXPECT_TRUE(putimage(at.first, at.second, block, COPY_PUT));
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(scr().dirty.empty());
}

// Every combination of a screen index and a block index: the block holds all
// sixteen values across, the screen all sixteen down.
struct OpCase {
    const char* name;
    int op;
    int (*combine)(int screen, int block);
};

void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class ImageOps : public ImageTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(ImageOps, CombinesScreenAndBlockIndices) {
    const OpCase& c = GetParam();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) putpixel(x, y, x);
    const Block block = grab(0, 0, 15, 15);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) putpixel(100 + x, 100 + y, y);
    ASSERT_TRUE(putimage(100, 100, block, c.op));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(getpixel(100 + x, 100 + y), c.combine(y, x)) << "screen " << y << " block " << x;
    EXPECT_EQ(getpixel(116, 100), 0);
    EXPECT_EQ(getpixel(100, 116), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ops, ImageOps,
    ::testing::Values(OpCase{"Copy", COPY_PUT, [](int, int b) { return b; }},
                      OpCase{"Xor", XOR_PUT, [](int s, int b) { return s ^ b; }},
                      OpCase{"Or", OR_PUT, [](int s, int b) { return s | b; }},
                      OpCase{"And", AND_PUT, [](int s, int b) { return s & b; }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ImageTest, XorTwiceRestoresTheScreen) {
    paint_pattern();
    const Block bar_block = grab(0, 0, 175, 13);
    const std::vector<std::uint8_t> before = snapshot();
    for (Pixel at : {Pixel{232, 137}, Pixel{-20, 340}, Pixel{600, -3}}) {
        ASSERT_TRUE(putimage(at.first, at.second, bar_block, XOR_PUT));
        EXPECT_NE(snapshot(), before);
        ASSERT_TRUE(putimage(at.first, at.second, bar_block, XOR_PUT));
        EXPECT_EQ(snapshot(), before) << at.first << "," << at.second;
    }
}

// ---------------------------------------------------------------------------
// Refused blocks draw nothing

TEST_F(ImageTest, RefusesBlocksThatDoNotFitTheirBuffer) {
    paint_pattern();
    Block card = grab(0, 0, 60, 64);
    ASSERT_EQ(card.size(), 2086u);
    cleardevice();
    scr().dirty = plat::Rect{};

    Block zero_width = card, zero_height = card, too_tall = card;
    zero_width[0] = zero_width[1] = 0;
    zero_height[2] = zero_height[3] = 0;
    too_tall[2] = 66;  // claims one row more than the buffer holds
    const struct {
        const char* name;
        std::span<const std::uint8_t> buf;
        int op;
    } refused[] = {
        {"empty", {}, COPY_PUT},
        {"five bytes", std::span(card).first(5), COPY_PUT},
        {"header only", std::span(card).first(6), COPY_PUT},
        {"one byte short", std::span(card).first(2085), COPY_PUT},
        {"claims more rows", too_tall, COPY_PUT},
        {"zero width", zero_width, COPY_PUT},
        {"zero height", zero_height, COPY_PUT},
        {"unknown operation", card, 4},
        {"negative operation", card, -1},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(putimage(10, 10, r.buf, r.op)) << r.name;
        EXPECT_TRUE(painted().empty()) << r.name;
        EXPECT_TRUE(scr().dirty.empty()) << r.name;
    }
    Block longer = card;
    longer.resize(3000, 0xFF);  // bytes after the block are ignored
    EXPECT_TRUE(putimage(10, 10, longer, COPY_PUT));
    EXPECT_FALSE(painted().empty());
}

TEST_F(ImageTest, GetimageRefusesASmallBufferAndWritesNothing) {
    paint_pattern();
    for (std::size_t size : {std::size_t{0}, std::size_t{6}, std::size_t{745}}) {
        Block buf(size, 0xAA);
        EXPECT_FALSE(getimage(0, 0, 36, 36, buf)) << size;
        EXPECT_EQ(buf, Block(size, 0xAA)) << size;
    }
    Block roomy(800, 0xAA);
    EXPECT_TRUE(getimage(0, 0, 36, 36, roomy));
    EXPECT_EQ(roomy[746], 0xAA) << "nothing written past the block";
}

}  // namespace
}  // namespace qor_test
