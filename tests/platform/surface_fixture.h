// A cleared screen to draw on, with no window behind it, and the questions the
// drawing tests ask of it.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/backend.h"
#include "platform/draw_state.h"
#include "platform/graph.h"
#include "platform/surface.h"

namespace qor_test {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::install(plat::Backend{});
        ASSERT_EQ(initgraph(EGA, EGAHI), 0);
        plat::screen().dirty = plat::Rect{};
    }
    void TearDown() override {
        closegraph();
        plat::install(plat::Backend{});
    }

    static plat::Surface& scr() { return plat::screen(); }

    // Every pixel of colour c.
    static PixelSet pixels_of(int c) {
        PixelSet out;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                if (scr().at(x, y) == c) out.insert({x, y});
        return out;
    }

    // Every pixel that is not colour 0.
    static PixelSet painted() {
        PixelSet out;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                if (scr().at(x, y) != 0) out.insert({x, y});
        return out;
    }

    static plat::Rect bounds(const PixelSet& s) {
        plat::Rect r;
        for (auto [x, y] : s) r.add({x, y, x, y});
        return r;
    }

    // The area marked as changed is the bounding box of the pixels painted on
    // a cleared screen.
    static void expect_dirty_is_painted() {
        plat::Rect want = bounds(painted());
        const plat::Rect& got = scr().dirty;
        if (want.empty()) {
            EXPECT_TRUE(got.empty());
            return;
        }
        EXPECT_EQ(got.l, want.l);
        EXPECT_EQ(got.t, want.t);
        EXPECT_EQ(got.r, want.r);
        EXPECT_EQ(got.b, want.b);
    }
};

inline bool on_screen(int x, int y) { return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H; }

}  // namespace qor_test
