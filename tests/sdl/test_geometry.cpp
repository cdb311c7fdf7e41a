// Where the screen lands in the window and how pointer positions travel
// between the two.
#include "platform/sdl/geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/graph.h"

namespace {

using plat::sdl::AxisTaps;
using plat::sdl::Box;
using plat::sdl::Point;

struct FitCase {
    int w, h;
    Box want;
};

TEST(Fit43, BoxesForWindowShapes) {
    const FitCase cases[] = {
        {1280, 960, {0, 0, 1280, 960}},    // exactly 4:3
        {1600, 960, {160, 0, 1280, 960}},  // too wide: bars left and right
        {1280, 1200, {0, 120, 1280, 960}}, // too tall: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},
        {1001, 777, {0, 13, 1001, 751}},   // odd sizes: rounded, centred
        {641, 1000, {0, 259, 641, 481}},
        {1, 1, {0, 0, 1, 1}},
        {0, 500, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) EXPECT_EQ(plat::sdl::fit_4_3(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(Fit43, AlwaysFourByThreeCentredInside) {
    for (int w = 300; w <= 2000; w += 37) {
        for (int h = 200; h <= 1600; h += 41) {
            Box b = plat::sdl::fit_4_3(w, h);
            SCOPED_TRACE(testing::Message() << w << "x" << h);
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.right(), w);
            EXPECT_LE(b.bottom(), h);
            // Touches two opposite edges and leaves equal bars (within a pixel).
            EXPECT_TRUE(b.w == w || b.h == h);
            EXPECT_LE(std::abs((w - b.right()) - b.x), 1);
            EXPECT_LE(std::abs((h - b.bottom()) - b.y), 1);
            // 4:3 to the nearest pixel: a screen pixel is 48/35 as tall as wide.
            EXPECT_LE(std::abs(b.w * 3 - b.h * 4), 4);
        }
    }
}

TEST(DefaultWindowSize, PrefersTwiceTheScreenWidthWhenItFits) {
    EXPECT_EQ(plat::sdl::default_window_size(1280, 1024), (Point{1280, 960}));
    EXPECT_EQ(plat::sdl::default_window_size(3840, 2160), (Point{1280, 960}));
    Point small = plat::sdl::default_window_size(1024, 700);
    EXPECT_LE(small.x, 1024);
    EXPECT_LE(small.y, 700);
    EXPECT_LE(std::abs(small.x * 3 - small.y * 4), 4);
}

// A kept window opens as it was only where it still fits and can be reached:
// a smaller or unplugged display gives the default size or the centre.
TEST(KeptWindow, OpensAsKeptOnlyWhereItFitsAndCanBeReached) {
    using plat::sdl::kept_size_fits;
    using plat::sdl::reachable_at;
    EXPECT_TRUE(kept_size_fits({800, 600}, 1280, 1024));
    EXPECT_TRUE(kept_size_fits({1280, 1024}, 1280, 1024));
    EXPECT_TRUE(kept_size_fits({320, 240}, 1280, 1024));
    EXPECT_FALSE(kept_size_fits({1281, 600}, 1280, 1024)) << "wider than the display";
    EXPECT_FALSE(kept_size_fits({800, 1025}, 1280, 1024)) << "taller than the display";
    EXPECT_FALSE(kept_size_fits({319, 600}, 1280, 1024)) << "below the least size";
    EXPECT_FALSE(kept_size_fits({0, 0}, 1280, 1024)) << "none kept";

    const std::vector<Box> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        Point at;
        bool reachable;
    };
    const Case cases[] = {
        {{0, 0}, true},          {{100, 50}, true},     {{2500, 900}, true},  // the second display
        {{1856, 1048}, true},    // the title bar's strip just fits the corner
        {{1857, 100}, false},    // across the edge between the two: on neither whole
        {{-10, 100}, false},     {{100, -1}, false},    {{3500, 100}, false},  // off every display
        {{2000, 1000}, false},   // below the shorter second display
    };
    for (const Case& c : cases) EXPECT_EQ(reachable_at(c.at, two), c.reachable) << c.at.x << "," << c.at.y;
    EXPECT_FALSE(reachable_at({0, 0}, {})) << "no display known";
}

TEST(WindowToScreen, CornersAndBars) {
    const Box view = plat::sdl::fit_4_3(1600, 960);  // {160, 0, 1280, 960}
    struct Case {
        int wx, wy;
        Point want;
    } cases[] = {
        {160, 0, {0, 0}},
        {161, 2, {0, 0}},
        {162, 3, {1, 1}},
        {1439, 959, {639, 349}},
        {1438, 957, {639, 349}},
        {0, 480, {0, 175}},         // left bar: the left edge
        {1599, 480, {639, 175}},    // right bar: the right edge
        {-50, -50, {0, 0}},         // outside the window altogether
        {5000, 5000, {639, 349}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::sdl::window_to_screen(view, c.wx, c.wy), c.want) << c.wx << "," << c.wy;

    const Box tall = plat::sdl::fit_4_3(1280, 1200);  // bars above and below
    EXPECT_EQ(plat::sdl::window_to_screen(tall, 640, 0), (Point{320, 0}));
    EXPECT_EQ(plat::sdl::window_to_screen(tall, 640, 1199), (Point{320, 349}));
    EXPECT_EQ(plat::sdl::window_to_screen(tall, 0, 120), (Point{0, 0}));
}

TEST(ScreenToWindow, RoundTripLandsOnTheSamePixel) {
    const Point windows[] = {{640, 480}, {1280, 960}, {1001, 777}, {1920, 1080}, {1600, 960}, {3840, 2160}, {700, 1000}};
    for (Point win : windows) {
        Box view = plat::sdl::fit_4_3(win.x, win.y);
        SCOPED_TRACE(testing::Message() << win.x << "x" << win.y);
        for (int sy = 0; sy < SCREEN_H; ++sy) {
            for (int sx = 0; sx < SCREEN_W; ++sx) {
                Point w = plat::sdl::screen_to_window(view, sx, sy);
                ASSERT_EQ(plat::sdl::window_to_screen(view, w.x, w.y), (Point{sx, sy})) << sx << "," << sy;
            }
        }
    }
}

TEST(ScreenSpan, TilesTheViewAndAgreesWithThePointerMapping) {
    for (Point win : {Point{1280, 960}, Point{1001, 777}, Point{500, 375}}) {
        Box view = plat::sdl::fit_4_3(win.x, win.y);
        SCOPED_TRACE(testing::Message() << win.x << "x" << win.y);
        int next_x = view.x;
        for (int sx = 0; sx < SCREEN_W; ++sx) {
            Box b = plat::sdl::screen_span(view, sx, 0, sx + 1, 1);
            ASSERT_EQ(b.x, next_x);  // no gap, no overlap
            next_x = b.right();
            for (int wx = b.x; wx < b.right(); ++wx)
                ASSERT_EQ(plat::sdl::window_to_screen(view, wx, b.y).x, sx);
        }
        EXPECT_EQ(next_x, view.right());
        Box all = plat::sdl::screen_span(view, 0, 0, SCREEN_W, SCREEN_H);
        EXPECT_EQ(all, view);
        // A span running past the screen's edge stops at the view's edge.
        Box edge = plat::sdl::screen_span(view, 635, 345, 645, 361);
        EXPECT_EQ(edge.right(), view.right());
        EXPECT_EQ(edge.bottom(), view.bottom());
    }
}

// Checks what every axis table must hold: taps in range, never falling,
// blends only between neighbours, and (when large enough) every source pixel
// shown pure somewhere.
void check_axis(const AxisTaps& t, int src, int out) {
    ASSERT_EQ(t.size(), out);
    int prev = 0;
    for (int o = 0; o < out; ++o) {
        auto i = static_cast<std::size_t>(o);
        ASSERT_LT(t.b[i], src);
        ASSERT_GE(t.a[i], prev);
        prev = t.a[i];
        if (t.w[i] == 0) ASSERT_EQ(t.a[i], t.b[i]);
        else ASSERT_EQ(t.b[i], t.a[i] + 1) << o;
    }
    // From twice the size on, every source pixel also shows unblended (below
    // that a pixel can be all seam).
    if (out >= 2 * src) {
        std::vector<bool> pure(static_cast<std::size_t>(src));
        for (int o = 0; o < out; ++o)
            if (t.w[static_cast<std::size_t>(o)] == 0) pure[t.a[static_cast<std::size_t>(o)]] = true;
        for (int s = 0; s < src; ++s) EXPECT_TRUE(pure[static_cast<std::size_t>(s)]) << "source " << s;
    }
}

TEST(AxisTaps, WholeMultipleIsPureNearestNeighbour) {
    AxisTaps t = plat::sdl::build_axis(640, 1280);
    check_axis(t, 640, 1280);
    for (int o = 0; o < 1280; ++o) {
        EXPECT_EQ(t.w[static_cast<std::size_t>(o)], 0);
        EXPECT_EQ(t.a[static_cast<std::size_t>(o)], o / 2);
    }
}

TEST(AxisTaps, FractionalScaleBlendsOnlyAtSeams) {
    // 350 rows at 960, 640 columns at 1001 and so on: tripled or doubled,
    // then shrunk linearly. Each seam between two source pixels is blended
    // over at most one output pixel.
    for (auto [src, out] : {std::pair{350, 960}, {640, 1001}, {350, 751}, {640, 1440}, {350, 351}}) {
        SCOPED_TRACE(testing::Message() << src << "->" << out);
        AxisTaps t = plat::sdl::build_axis(src, out);
        check_axis(t, src, out);
        std::vector<int> blends(static_cast<std::size_t>(src));
        for (int o = 0; o < out; ++o)
            if (t.w[static_cast<std::size_t>(o)]) ++blends[t.a[static_cast<std::size_t>(o)]];
        for (int s = 0; s < src; ++s) ASSERT_LE(blends[static_cast<std::size_t>(s)], 1) << s;
    }
    // Smaller than the screen: plain linear, still in range and in order.
    for (auto [src, out] : {std::pair{640, 333}, {350, 240}, {640, 640}})
        check_axis(plat::sdl::build_axis(src, out), src, out);
}

TEST(AxisTaps, AffectedMatchesEveryPositionThatShowsTheRange) {
    std::mt19937 rng(7);
    for (auto [src, out] : {std::pair{640, 1280}, {350, 960}, {640, 1001}, {350, 240}}) {
        AxisTaps t = plat::sdl::build_axis(src, out);
        for (int k = 0; k < 200; ++k) {
            int lo = static_cast<int>(rng() % static_cast<unsigned>(src));
            int hi = std::min(src - 1, lo + static_cast<int>(rng() % 5) * (k % 3 == 0 ? 40 : 1));
            if (k == 0) { lo = 0; hi = 0; }
            if (k == 1) { lo = src - 1; hi = src - 1; }
            plat::sdl::Span s = plat::sdl::affected(t, lo, hi);
            for (int o = 0; o < out; ++o) {
                auto i = static_cast<std::size_t>(o);
                bool shows = (t.a[i] >= lo && t.a[i] <= hi) || (t.w[i] && t.b[i] >= lo && t.b[i] <= hi);
                ASSERT_EQ(shows, o >= s.first && o <= s.last)
                    << src << "->" << out << " range " << lo << ".." << hi << " at " << o;
            }
        }
    }
}

}  // namespace
