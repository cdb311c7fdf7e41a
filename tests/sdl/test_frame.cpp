// Converting the screen into window pixels: exact colours, sharp scaling,
// partial updates that match a full redraw, other pixel layouts, the cursor.
#include "platform/sdl/frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/sdl/cursor.h"
#include "platform/surface.h"

namespace {

using plat::Rect;
using plat::Surface;
using plat::sdl::Box;
using plat::sdl::FrameScaler;
using plat::sdl::PixelLayout;
using plat::sdl::Target;

// Fills every window pixel before drawing. Its top byte is set, while the colours compared here
// are plain 0x00RRGGBB values, so a pixel that was never drawn cannot pass for a drawn one.
constexpr std::uint32_t SENTINEL = 0xDEADBEEF;

// A window's memory in the common 32-bit layout, with a screen drawn into it.
struct Window {
    // Must stay declared before px: members are initialised in this order, and the size of px is
    // worked out from w and h.
    int w, h;
    std::vector<std::uint32_t> px;
    FrameScaler scaler;

    Window(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(w * h), SENTINEL) {
        scaler.set_view(plat::sdl::fit_4_3(w, h));
    }
    // Points into px, so a target is valid only until px is resized; the tests ask for a new one
    // at each draw. The pitch is in bytes: 1280 pixels make 5120.
    Target target() {
        return {reinterpret_cast<std::uint8_t*>(px.data()), w * 4, w, h, PixelLayout{}};
    }
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
    // The palette goes in before the draw, which covers the view only: bars around a 4:3 view keep
    // what they held.
    void draw_all(const Surface& s) {
        scaler.set_palette(s);
        scaler.draw(s, scaler.view(), target());
    }
};

// The same seed gives the same picture. Neighbouring pixels mostly differ, so a result shifted by
// one pixel shows up as a mismatch.
std::unique_ptr<Surface> noisy_screen(unsigned seed) {
    auto s = std::make_unique<Surface>();
    s->palette = plat::DEFAULT_PALETTE;
    std::mt19937 rng(seed);
    for (auto& p : s->px) p = static_cast<std::uint8_t>(rng() % 16);
    return s;
}

// Two lookups: the pixel holds a palette index, the palette entry a hardware colour, and that
// gives the RGB value.
std::uint32_t colour(const Surface& s, int x, int y) { return plat::hw_rgb(s.palette[s.at(x, y)]); }

TEST(FrameScaler, WholeMultiplesShowExactColours) {
    auto s = noisy_screen(1);
    // A view exactly twice the screen each way (not 4:3, but the same tables).
    Window exact(1280, 960);
    // Replaces the 4:3 view set by the constructor. With 640x350 doubled, window pixel (5, 3) must
    // show screen pixel (2, 1).
    exact.scaler.set_view({0, 0, 1280, 700});
    exact.draw_all(*s);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1280; ++x) ASSERT_EQ(exact.at(x, y), colour(*s, x / 2, y / 2)) << x << "," << y;
    // Below the view nothing is touched.
    EXPECT_EQ(exact.at(0, 700), SENTINEL);
}

TEST(FrameScaler, StretchedRowsStaySharp) {
    auto s = noisy_screen(2);
    Window win(1280, 960);
    win.draw_all(*s);
    // 350 rows on 960 give about 2.74 window rows each, so a window row can mix screen rows a and
    // b by weight w. Columns are exactly doubled and need no mixing, hence the plain x / 2 below.
    plat::sdl::AxisTaps rows = plat::sdl::build_axis(SCREEN_H, 960);
    for (int y = 0; y < 960; ++y) {
        auto i = static_cast<std::size_t>(y);
        for (int x = 0; x < 1280; ++x) {
            std::uint32_t top = colour(*s, x / 2, rows.a[i]);
            std::uint32_t bottom = colour(*s, x / 2, rows.b[i]);
            ASSERT_EQ(win.at(x, y), plat::sdl::mix_rgb(top, bottom, rows.w[i])) << x << "," << y;
        }
    }
}

// set_palette returns whether the colours differ from those it already holds: true at first, false
// for the same palette again, true once entry 9 changes.
TEST(FrameScaler, PaletteChangeIsSeenAndRecoloursEverything) {
    auto s = noisy_screen(3);
    Window win(1280, 960);
    EXPECT_TRUE(win.scaler.set_palette(*s));
    EXPECT_FALSE(win.scaler.set_palette(*s));
    s->px.fill(9);
    s->palette[9] = 2;  // index 9 as the table's dark green
    EXPECT_TRUE(win.scaler.set_palette(*s));
    win.scaler.draw(*s, win.scaler.view(), win.target());
    EXPECT_EQ(win.at(0, 0), 0x00AA00u);
    EXPECT_EQ(win.at(1279, 959), 0x00AA00u);
}

// Drawing only the window box of a changed rectangle gives the same picture
// as drawing everything again.
TEST(FrameScaler, PartialUpdateMatchesFullRedraw) {
    // Both ends of a Rect are inclusive, so equal corners mean one pixel. The cases take in
    // opposite corners, a full top row and a full right column, where a box could run over the
    // edge of the view.
    const Rect changes[] = {
        {0, 0, 0, 0}, {639, 349, 639, 349}, {100, 50, 100, 50}, {200, 100, 320, 180},
        {0, 0, 639, 0}, {639, 0, 639, 349}, {13, 77, 14, 78},
    };
    // Apart from 4:3 windows, these include bars above and below (1001x777), bars at the sides
    // (1920x1080) and a window smaller than the screen (500x375).
    const std::pair<int, int> sizes[] = {{1280, 960}, {1001, 777}, {1920, 1080}, {640, 480}, {500, 375}};
    for (auto [w, h] : sizes) {
        for (const Rect& r : changes) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " rect " << r.l << "," << r.t << "-" << r.r << "," << r.b);
            auto s = noisy_screen(4);
            Window partial(w, h), full(w, h);
            partial.draw_all(*s);
            std::mt19937 rng(5);
            // Adding 1 to 15 modulo 16 never gives the old index back: 9 + 15 = 24 becomes 8. So
            // every pixel of the rectangle really changes.
            for (int y = r.t; y <= r.b; ++y)
                for (int x = r.l; x <= r.r; ++x)
                    s->px[static_cast<std::size_t>(y * SCREEN_W + x)] = static_cast<std::uint8_t>((s->at(x, y) + 1 + rng() % 15) % 16);
            // The box has to include window rows and columns that mix a changed pixel with an
            // unchanged neighbour, or stale blends would remain at its edges.
            Box box = partial.scaler.output_of(r);
            partial.scaler.draw(*s, box, partial.target());
            full.draw_all(*s);
            ASSERT_EQ(partial.px, full.px);
        }
    }
}

TEST(FrameScaler, OtherPixelLayouts) {
    // Taking RGB565 as the example: two bytes a pixel, red, green and blue shifted to bits 11, 5
    // and 0 after losing 3, 2 and 3 low bits, and no constant bits added. The last two layouts set
    // the alpha byte that way.
    struct Layout {
        const char* name;
        PixelLayout l;
    } layouts[] = {
        {"RGB565", {2, 11, 5, 0, 3, 2, 3, 0}},
        {"BGR24", {3, 0, 8, 16, 0, 0, 0, 0}},
        {"ARGB8888", {4, 16, 8, 0, 0, 0, 0, 0xFF000000u}},
        {"ABGR8888", {4, 0, 8, 16, 0, 0, 0, 0xFF000000u}},
    };
    auto s = noisy_screen(6);
    for (const Layout& L : layouts) {
        SCOPED_TRACE(L.name);
        const int w = 1280, h = 960;
        std::vector<std::uint8_t> mem(static_cast<std::size_t>(w * h * L.l.bytes) + 8, 0xAB);
        Target t{mem.data(), w * L.l.bytes, w, h, L.l};
        FrameScaler sc;
        sc.set_view({0, 0, w, 700});
        sc.set_palette(*s);
        sc.draw(*s, sc.view(), t);
        for (auto [x, y] : {std::pair{0, 0}, {1279, 699}, {641, 351}}) {
            std::uint32_t got = 0;
            const std::uint8_t* p = mem.data() + static_cast<std::size_t>(y * t.pitch + x * L.l.bytes);
            // Starts at the highest byte so that p[0] ends up lowest: bytes 40 05 read as 0x0540.
            for (int b = L.l.bytes - 1; b >= 0; --b) got = (got << 8) | p[b];  // little-endian machine
            EXPECT_EQ(got, L.l.pack(colour(*s, x / 2, y / 2))) << x << "," << y;
        }
        // The row after the view is left alone.
        EXPECT_EQ(mem[static_cast<std::size_t>(700 * t.pitch)], 0xAB);
    }
}

TEST(Cursor, ArrowTipOnThePositionAndOnlyInsideItsBox) {
    auto s = noisy_screen(7);
    Window win(1600, 960);  // bars left and right
    win.draw_all(*s);
    std::vector<std::uint32_t> frame = win.px;
    const Box view = win.scaler.view();
    // The last positions lie at or near the bottom right corner, where the arrow has to be cut off
    // at the view.
    for (auto [sx, sy] : {std::pair{320, 175}, {0, 0}, {636, 340}, {639, 349}}) {
        SCOPED_TRACE(testing::Message() << sx << "," << sy);
        win.px = frame;
        plat::sdl::draw_cursor(view, sx, sy, win.target());
        Box box = plat::sdl::cursor_box(view, sx, sy);
        EXPECT_LE(box.right(), view.right());
        EXPECT_LE(box.bottom(), view.bottom());
        Box tip = plat::sdl::screen_span(view, sx, sy, sx + 1, sy + 1);
        EXPECT_EQ(box.x, tip.x);
        EXPECT_EQ(box.y, tip.y);
        EXPECT_EQ(win.at(tip.x, tip.y), 0u);  // the outline's black tip
        int changed = 0;
        for (int y = 0; y < win.h; ++y)
            for (int x = 0; x < win.w; ++x) {
                // Compares with the frame before the cursor, so an arrow pixel that happens to
                // match the colour under it is not counted.
                if (win.at(x, y) == frame[static_cast<std::size_t>(y * win.w + x)]) continue;
                ++changed;
                ASSERT_TRUE(x >= box.x && x < box.right() && y >= box.y && y < box.bottom()) << x << "," << y;
            }
        EXPECT_GT(changed, 0);
        // Painting its box over from the screen takes it away completely.
        win.scaler.draw(*s, box, win.target());
        EXPECT_EQ(win.px, frame);
    }
}

TEST(Cursor, WhiteInsideTheOutline) {
    // Every pixel has index 0, black, so white can only come from the arrow.
    auto s = std::make_unique<Surface>();
    s->palette = plat::DEFAULT_PALETTE;
    Window win(1280, 960);
    win.draw_all(*s);
    plat::sdl::draw_cursor(win.scaler.view(), 100, 100, win.target());
    // Screen pixel (101, 105) of the arrow is inside: white; (109, 100) is beside it: untouched.
    Box inside = plat::sdl::screen_span(win.scaler.view(), 101, 105, 102, 106);
    Box beside = plat::sdl::screen_span(win.scaler.view(), 109, 100, 110, 101);
    EXPECT_EQ(win.at(inside.x, inside.y), 0xFFFFFFu);
    EXPECT_EQ(win.at(beside.x, beside.y), 0u);  // the black screen under it
}

}  // namespace
