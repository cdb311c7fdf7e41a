// The graphics state and the drawing operations on the 640 x 350 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/surface_fixture.h"

namespace qor_test {
namespace {

// ---------------------------------------------------------------------------
// Graphics state

struct CountingVideo : plat::Video {
    // Counts calls only, so a test can tell opening a window once from opening it again while it
    // is already open.
    int opens = 0, closes = 0;
    void open() override { ++opens; }
    void close() override { ++closes; }
    void present(const plat::Surface&, const plat::Rect&) override {}
};

using DrawStateTest = SurfaceTest;

TEST_F(DrawStateTest, InitgraphRefusesOtherDriversAndModes) {
    // The fixture has already started graphics. Without closing them first, the check that a
    // refused call leaves the flag off would mean nothing.
    closegraph();
    // Two rows have the right driver with a wrong mode, and one the right mode with a wrong
    // driver, so both arguments must be looked at.
    const std::pair<int, int> refused[] = {{0, 0}, {EGA, 0}, {EGA, 2}, {9, EGAHI}, {-1, -1}};
    for (auto [driver, mode] : refused) {
        EXPECT_EQ(initgraph(driver, mode), -1) << driver << "," << mode;
        EXPECT_FALSE(scr().graphics);
    }
}

TEST_F(DrawStateTest, InitgraphStartsFromTheDefaults) {
    // Moves the state away from its defaults first, so that the values read after the second
    // initgraph can only come from that call.
    setcolor(3);
    setfillstyle(EMPTY_FILL, 4);
    setpalette(9, 16);
    setbkcolor(2);
    plat::draw_state().font = 2;
    plat::draw_state().hjust = 1;
    plat::draw_state().vjust = 1;
    plat::draw_state().user_mx = 3;
    bar(0, 0, 639, 349);
    putpixel(5, 5, 12);
    // Emptied here so that the full-screen area checked at the end is the one initgraph marks.
    scr().dirty = plat::Rect{};

    ASSERT_EQ(initgraph(EGA, EGAHI), 0);
    const plat::DrawState& d = plat::draw_state();
    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(d.fill_pattern, SOLID_FILL);
    EXPECT_EQ(d.fill_colour, 15);
    EXPECT_EQ(d.font, 0);
    EXPECT_EQ(d.size, 1);
    EXPECT_EQ(d.user_mx, 1);
    EXPECT_EQ(d.user_dx, 1);
    EXPECT_EQ(d.user_my, 1);
    EXPECT_EQ(d.user_dy, 1);
    EXPECT_EQ(d.hjust, LEFT_TEXT);
    EXPECT_EQ(d.vjust, TOP_TEXT);
    EXPECT_EQ(scr().palette, plat::DEFAULT_PALETTE);
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(scr().graphics);
    EXPECT_EQ(scr().dirty.l, 0);
    EXPECT_EQ(scr().dirty.r, SCREEN_W - 1);
    EXPECT_EQ(scr().dirty.b, SCREEN_H - 1);
}

TEST_F(DrawStateTest, TheWindowOpensOnceAndClosesOnce) {
    // Ends the mode that the fixture started without a window, so that the counter sees only
    // openings and closings made below.
    closegraph();
    static CountingVideo video;  // outlives the test, as the fixture closes the mode again
    // The object is static and keeps its counts if the test is run again in the same process.
    video.opens = video.closes = 0;
    plat::Backend b;
    b.video = &video;
    plat::install(b);

    ASSERT_EQ(initgraph(EGA, EGAHI), 0);
    EXPECT_EQ(video.opens, 1);
    putpixel(1, 1, 4);
    restorecrtmode();
    EXPECT_EQ(video.closes, 1);
    EXPECT_FALSE(scr().graphics);
    EXPECT_EQ(getpixel(1, 1), 4) << "the surface keeps its pixels in text mode";
    closegraph();
    EXPECT_EQ(video.closes, 1) << "closegraph after restorecrtmode closes nothing";

    ASSERT_EQ(initgraph(EGA, EGAHI), 0);
    EXPECT_EQ(video.opens, 2);
    closegraph();
    EXPECT_EQ(video.closes, 2);
}

TEST_F(DrawStateTest, BackgroundShowsTheDefaultColourOfTheIndex) {
    // The background is changed through palette entry 0, which takes the default hardware colour
    // of the given index; no pixel is rewritten.
    setbkcolor(6);
    EXPECT_EQ(getpalette(0), 20);  // brown is hardware colour 20, not 6
    setbkcolor(1);
    EXPECT_EQ(getpalette(0), 1);
    setbkcolor(0);
    EXPECT_EQ(getpalette(0), 0) << "back to black";
    EXPECT_EQ(scr().dirty.r, SCREEN_W - 1) << "the whole screen shows the new colour";
}

TEST_F(DrawStateTest, SetpaletteTakesSixBitsAndRepaintsWithoutTouchingPixels) {
    putpixel(10, 10, 9);
    // Forgets the area marked by putpixel, so the full-screen mark below belongs to setpalette.
    scr().dirty = plat::Rect{};
    setpalette(9, 16);
    EXPECT_EQ(getpalette(9), 16);
    EXPECT_EQ(getpixel(10, 10), 9);
    EXPECT_EQ(scr().dirty.l, 0);
    EXPECT_EQ(scr().dirty.b, SCREEN_H - 1);
    // 64 + 5 is 69; its low six bits are 5.
    setpalette(3, 64 + 5);
    EXPECT_EQ(getpalette(3), 5);
    setpalette(16, 1);  // no such index: nothing changes
    setpalette(-1, 1);
    EXPECT_EQ(getpalette(16), -1);
    // Comparing the whole table also shows that the two calls with indexes 16 and -1 changed no
    // other entry.
    std::array<std::uint8_t, 16> want = plat::DEFAULT_PALETTE;
    want[9] = 16;
    want[3] = 5;
    EXPECT_EQ(scr().palette, want);
}

TEST_F(DrawStateTest, FillPatternZeroFillsWithTheBackground) {
    struct Case {
        int pattern, colour, want;
    };
    for (Case c : {Case{SOLID_FILL, 12, 12}, Case{EMPTY_FILL, 12, 0}, Case{5, 12, 12}}) {
        // Paints the box in colour 3 beforehand. On a cleared screen a 0 from EMPTY_FILL could not
        // be told from a bar that drew nothing.
        setfillstyle(SOLID_FILL, 3);
        bar(10, 10, 20, 20);
        setfillstyle(c.pattern, c.colour);
        bar(10, 10, 20, 20);
        EXPECT_EQ(getpixel(15, 15), c.want) << "pattern " << c.pattern;
    }
}

TEST_F(DrawStateTest, ClearingFillsTheWholeScreen) {
    putpixel(0, 0, 3);
    line(0, 0, 639, 349);
    clrscr();
    // clrscr leaves colour 7 on all 640 x 350 pixels, also over the line just drawn, whereas
    // cleardevice below leaves colour 0.
    EXPECT_EQ(pixels_of(7).size(), std::size_t{SCREEN_W * SCREEN_H});
    scr().dirty = plat::Rect{};
    cleardevice();
    EXPECT_TRUE(painted().empty());
    EXPECT_EQ(scr().dirty.r, SCREEN_W - 1);
    EXPECT_EQ(scr().dirty.b, SCREEN_H - 1);
}

TEST_F(DrawStateTest, PixelsOffTheScreen) {
    // One pixel beyond each edge in turn, then the extreme integers, where index arithmetic done
    // before the range check would overflow.
    for (auto [x, y] : {Pixel{-1, 0}, Pixel{640, 0}, Pixel{0, -1}, Pixel{0, 350},
                        Pixel{INT_MIN, INT_MAX}}) {
        putpixel(x, y, 5);
        EXPECT_EQ(getpixel(x, y), -1);
    }
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(scr().dirty.empty());
    // 21 is 16 + 5, so the low four bits leave colour 5.
    putpixel(639, 349, 21);  // only the four bits of an index are kept
    EXPECT_EQ(getpixel(639, 349), 5);
    expect_dirty_is_painted();
}

// ---------------------------------------------------------------------------
// bar and rectangle, clipped at every edge

struct RectCase {
    // The corners may come in any order and lie anywhere in the range of int; both ends belong to
    // the shape.
    const char* name;
    int l, t, r, b;
};

const RectCase RECT_CASES[] = {
    {"Inside", 10, 20, 30, 40},
    {"SwappedCorners", 30, 40, 10, 20},
    {"SwappedX", 30, 20, 10, 40},
    {"OnePixel", 5, 5, 5, 5},
    {"OneRow", 5, 7, 50, 7},
    {"PastLeft", -10, 50, 20, 60},
    {"PastRight", 620, 50, 700, 60},
    {"PastTop", 100, -30, 120, 10},
    {"PastBottom", 100, 340, 120, 400},
    {"ExactlyTheScreen", 0, 0, 639, 349},
    {"BeyondEveryEdge", -5, -5, 650, 360},
    {"OffLeft", -50, 10, -1, 20},
    {"OffRight", 640, 10, 700, 20},
    {"OffTop", 10, -20, 20, -1},
    {"OffBottom", 10, 350, 20, 360},
    {"ExtremeCoordinates", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {"ExtremeOffLeft", INT_MIN, 0, INT_MIN + 10, 10},
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in a
// failure, so it must stay in the namespace of RectCase.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name << " (" << c.l << "," << c.t << ")-(" << c.r << "," << c.b << ")";
}

class DrawRectClip : public SurfaceTest, public ::testing::WithParamInterface<RectCase> {
protected:
    // The pixels of the screen for which in(x, y) holds, corners in order.
    static PixelSet expected(const std::function<bool(long, long, long, long, long, long)>& in) {
        const RectCase& c = GetParam();
        long l = std::min(c.l, c.r), r = std::max(c.l, c.r);
        long t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        PixelSet out;
        // Walking over the screen's own pixels does the clipping: PastLeft, from -10 to 20 across
        // and 50 to 60 down, leaves columns 0 to 20, or 21 x 11 = 231 pixels.
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                if (in(x, y, l, t, r, b)) out.insert({x, y});
        return out;
    }
};

TEST_P(DrawRectClip, BarFillsCornersIncluded) {
    const RectCase& c = GetParam();
    // A drawing colour different from the fill colour, so an outline drawn by bar would show up.
    setcolor(2);
    setfillstyle(SOLID_FILL, 5);
    bar(c.l, c.t, c.r, c.b);
    EXPECT_EQ(painted(), expected([](long x, long y, long l, long t, long r, long b) {
                  return x >= l && x <= r && y >= t && y <= b;
              }));
    EXPECT_EQ(pixels_of(2).size(), 0u) << "no outline";
    // For a bar wholly off the screen this demands that the changed area stays empty.
    expect_dirty_is_painted();
}

TEST_P(DrawRectClip, RectangleDrawsTheOutlineOnly) {
    const RectCase& c = GetParam();
    setcolor(6);
    rectangle(c.l, c.t, c.r, c.b);
    // Clipping must not move a side onto the screen's edge. For BeyondEveryEdge the four sides lie
    // at -5, -5, 650 and 360, so the outline shows nothing, while the bar with the same corners
    // fills the screen.
    EXPECT_EQ(painted(), expected([](long x, long y, long l, long t, long r, long b) {
                  bool across = x >= l && x <= r && (y == t || y == b);
                  bool down = y >= t && y <= b && (x == l || x == r);
                  return across || down;
              }));
    EXPECT_EQ(pixels_of(6), painted());
    expect_dirty_is_painted();
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawRectClip, ::testing::ValuesIn(RECT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// line

struct LineCase {
    // Both ends belong to the line; equal ends make a single pixel.
    int x1, y1, x2, y2;
};

std::string describe(const LineCase& c) {
    return "(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + ")-(" + std::to_string(c.x2) +
           "," + std::to_string(c.y2) + ")";
}

class DrawLine : public SurfaceTest {
protected:
    static PixelSet draw(const LineCase& c) {
        // cleardevice marks the whole screen as changed, so the area is emptied after it and
        // before the line. Pixels are found by being other than 0, so the drawing colour must not
        // be 0.
        cleardevice();
        scr().dirty = plat::Rect{};
        line(c.x1, c.y1, c.x2, c.y2);
        return painted();
    }
};

// Lines in every octant, with slopes whose exact line passes through pixel
// midpoints (1/2, 2/1), so that ties between two pixels occur.
const LineCase OCTANT_LINES[] = {
    {0, 0, 10, 0},      {3, 3, 3, 20},      {0, 0, 10, 10},     {0, 0, 10, 5},
    {0, 0, 5, 10},      {0, 10, 10, 5},     {10, 0, 0, 5},      {20, 20, 13, 40},
    {0, 0, 7, 3},       {100, 100, 37, 251}, {5, 5, 5, 5},      {639, 0, 0, 349},
    {50, 60, 51, 300},  {300, 10, 10, 11},
};

TEST_F(DrawLine, IsTheSamePixelsFromEitherEnd) {
    for (const LineCase& c : OCTANT_LINES) {
        // From (0,0) to (10,5) the exact line lies at y 0.5 in column 1, halfway between two
        // pixels. Such ties must go to the same pixel from either end, so the choice cannot depend
        // on the direction of drawing.
        PixelSet forward = draw(c);
        PixelSet backward = draw({c.x2, c.y2, c.x1, c.y1});
        EXPECT_EQ(forward, backward) << describe(c);
    }
}

TEST_F(DrawLine, IsAnUnbrokenChainNearestTheExactLine) {
    for (const LineCase& c : OCTANT_LINES) {
        SCOPED_TRACE(describe(c));
        setcolor(11);
        PixelSet got = draw(c);
        EXPECT_TRUE(got.count({c.x1, c.y1}));
        EXPECT_TRUE(got.count({c.x2, c.y2}));
        const long dx = c.x2 - c.x1, dy = c.y2 - c.y1;
        // Picks the axis with one pixel per step; for an exact diagonal either axis would do and x
        // is taken.
        const bool wide = std::labs(dx) >= std::labs(dy);
        // One pixel per step along the longer axis, each within half a pixel
        // of the exact line, each next to the one before.
        const long steps = wide ? std::labs(dx) : std::labs(dy);
        // Both ends count, so (0,0) to (7,3) has 8 pixels and a line with equal ends has 1.
        EXPECT_EQ(got.size(), static_cast<std::size_t>(steps + 1));
        std::map<long, long> by_step;  // major coordinate -> minor coordinate
        for (auto [x, y] : got) {
            long err = (long{y} - c.y1) * dx - (long{x} - c.x1) * dy;  // distance * major length
            // Half a pixel, multiplied out to stay in integers. From (0,0) to (7,3), pixel (1,0)
            // gives err -3 and 6 <= 7 passes; pixel (1,1) gives err 4 and 8 fails. A tie gives
            // equality, so either of its two pixels is accepted here.
            EXPECT_LE(2 * std::labs(err), steps) << x << "," << y;
            // Two pixels on the same step would overwrite each other, which the size comparison
            // below catches.
            by_step[wide ? x : y] = wide ? y : x;
        }
        EXPECT_EQ(by_step.size(), got.size()) << "two pixels on one step";
        // Compares neighbours only, so a line of one pixel has nothing to check.
        for (auto it = by_step.begin(); std::next(it) != by_step.end(); ++it) {
            EXPECT_EQ(std::next(it)->first, it->first + 1);
            EXPECT_LE(std::labs(std::next(it)->second - it->second), 1);
        }
        EXPECT_EQ(pixels_of(11), got);
        expect_dirty_is_painted();
    }
}

// A line that runs far beyond the screen shows on it the same pixels as the
// piece of it that lies on the screen.
TEST_F(DrawLine, ClippingKeepsTheVisiblePixels) {
    const LineCase pieces[] = {
        {0, 0, 638, 319},     // slope 1/2, ties at every other column
        {0, 349, 638, 30},    // slope -1/2
        {0, 0, 17, 340},      // steep
        {639, 10, 600, 349},  // steep, leaning left
        {5, 0, 5, 349},       // vertical through both edges
        {0, 100, 639, 100},   // horizontal through both edges
    };
    for (const LineCase& piece : pieces) {
        SCOPED_TRACE(describe(piece));
        PixelSet want = draw(piece);
        const int dx = piece.x2 - piece.x1, dy = piece.y2 - piece.y1;
        // Stretches the piece by three times its length at both ends, which keeps its slope:
        // (0,0)-(638,319) becomes (-1914,-957)-(2552,1276). The stretched line must break its ties
        // as the short one does.
        PixelSet got = draw({piece.x1 - 3 * dx, piece.y1 - 3 * dy, piece.x2 + 3 * dx,
                             piece.y2 + 3 * dy});
        // The stretched line may also show pixels past the piece's ends, such as column 639 in the
        // first row, so only those within the piece's box are compared.
        plat::Rect box = bounds(want);
        PixelSet inside;
        for (auto [x, y] : got)
            if (x >= box.l && x <= box.r && y >= box.t && y <= box.b) inside.insert({x, y});
        EXPECT_EQ(inside, want);
        expect_dirty_is_painted();
    }
}

TEST_F(DrawLine, OffTheScreenAndExtremeEnds) {
    // The third line has a bounding box that covers the screen's corner, yet runs along x + y = -5
    // and misses it, so testing the box alone is not enough.
    for (LineCase c : {LineCase{-10, -10, -1, -100}, LineCase{700, 0, 800, 349},
                       LineCase{-10, 5, 5, -10}, LineCase{0, 350, 639, 351},
                       LineCase{INT_MIN, INT_MAX, INT_MIN, INT_MIN}}) {
        EXPECT_TRUE(draw(c).empty()) << describe(c);
        EXPECT_TRUE(scr().dirty.empty()) << describe(c);
    }

    PixelSet diagonal;
    for (int i = 0; i < SCREEN_H; ++i) diagonal.insert({i, i});
    // The ends are 4294967295 apart, more than an int can hold. The visible part must still be
    // exact: x equals y on each of the 350 rows.
    EXPECT_EQ(draw({INT_MIN, INT_MIN, INT_MAX, INT_MAX}), diagonal);
    EXPECT_EQ(draw({INT_MAX, 0, INT_MIN, 0}).size(), std::size_t{SCREEN_W});
    EXPECT_EQ(draw({0, INT_MIN, 0, INT_MAX}).size(), std::size_t{SCREEN_H});
}

// ---------------------------------------------------------------------------
// Shapes: what the tests of circle and fillellipse ask of a set of pixels

// Whether a 4-connected walk through pixels not in `wall`, from (x, y), can
// leave the box: the outline has a gap.
bool escapes(const PixelSet& wall, int x, int y, const plat::Rect& box) {
    // Marks a pixel as seen when it is queued, so none is queued twice. The start must lie inside
    // the box and off the wall; the walk ends because it returns with the first pixel outside the
    // box.
    PixelSet seen{{x, y}};
    std::deque<Pixel> todo{{x, y}};
    while (!todo.empty()) {
        auto [px, py] = todo.front();
        todo.pop_front();
        if (px < box.l || px > box.r || py < box.t || py > box.b) return true;
        // Steps to the four direct neighbours only. A thin outline may touch at corners alone, and
        // a diagonal step would slip through it.
        for (Pixel n : {Pixel{px + 1, py}, Pixel{px - 1, py}, Pixel{px, py + 1}, Pixel{px, py - 1}})
            if (!wall.count(n) && seen.insert(n).second) todo.push_back(n);
    }
    return false;
}

// The number of 8-connected pieces of s.
int pieces(const PixelSet& s) {
    // Works on a copy and takes out each pixel reached, so one inner walk uses up exactly one
    // piece. An empty set gives 0.
    PixelSet left = s;
    int n = 0;
    while (!left.empty()) {
        ++n;
        std::deque<Pixel> todo{*left.begin()};
        left.erase(left.begin());
        while (!todo.empty()) {
            auto [px, py] = todo.front();
            todo.pop_front();
            // The offset 0,0 is harmless, as the pixel itself has already been taken out of
            // `left`.
            for (int ddy = -1; ddy <= 1; ++ddy)
                for (int ddx = -1; ddx <= 1; ++ddx) {
                    auto it = left.find({px + ddx, py + ddy});
                    if (it != left.end()) {
                        // The pixel is copied into the queue first, since erasing it makes the
                        // iterator invalid.
                        todo.push_back(*it);
                        left.erase(it);
                    }
                }
        }
    }
    return n;
}

bool has_full_2x2(const PixelSet& s) {
    // Tries each pixel as the upper left corner of a block, so a block is found through that
    // corner.
    for (auto [x, y] : s)
        if (s.count({x + 1, y}) && s.count({x, y + 1}) && s.count({x + 1, y + 1})) return true;
    return false;
}

// Pixels moved off the screen are dropped, which turns a whole shape into what a clipped drawing
// of it must show.
PixelSet shifted(const PixelSet& s, int dx, int dy) {
    PixelSet out;
    for (auto [x, y] : s)
        if (on_screen(x + dx, y + dy)) out.insert({x + dx, y + dy});
    return out;
}

// ---------------------------------------------------------------------------
// circle

struct CircleCase {
    int r, ry;  // radius and the vertical radius it must have
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << "r " << c.r << " ry " << c.ry; }

class DrawCircle : public SurfaceTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(DrawCircle, IsAClosedThinOutlineInItsBox) {
    const auto [r, ry] = GetParam();
    // From the centre even the largest case fits: radius 200 spans columns 120 to 520, and its
    // vertical radius 146 spans rows 29 to 321.
    const int x = 320, y = 175;
    setcolor(13);
    circle(x, y, r);
    PixelSet got = pixels_of(13);
    EXPECT_EQ(got, painted());
    plat::Rect box = bounds(got);
    EXPECT_EQ(box.l, x - r);
    EXPECT_EQ(box.r, x + r);
    EXPECT_EQ(box.t, y - ry);
    EXPECT_EQ(box.b, y + ry);
    for (Pixel p : {Pixel{x - r, y}, Pixel{x + r, y}, Pixel{x, y - ry}, Pixel{x, y + ry}})
        EXPECT_TRUE(got.count(p)) << p.first << "," << p.second;
    EXPECT_EQ(pieces(got), 1);
    // Radius 0 is a single pixel at the centre, so only from radius 1 on is there an inside that
    // must be empty and closed off.
    if (r >= 1) {
        EXPECT_FALSE(got.count({x, y}));
        EXPECT_FALSE(escapes(got, x, y, box)) << "the outline has a gap";
    }
    if (r >= 2) {
        EXPECT_FALSE(has_full_2x2(got)) << "the outline is thicker than one pixel";
    }
    expect_dirty_is_painted();
}

// Vertical radius round(r * 35 / 48): 4.375 -> 4, 7.29 -> 7, 145.83 -> 146.
INSTANTIATE_TEST_SUITE_P(Radii, DrawCircle,
                         ::testing::Values(CircleCase{0, 0}, CircleCase{1, 1}, CircleCase{2, 1},
                                           CircleCase{6, 4}, CircleCase{10, 7},
                                           CircleCase{48, 35}, CircleCase{100, 73},
                                           CircleCase{200, 146}));

class DrawCircleClip : public SurfaceTest {};

// A circle cut by an edge shows the pixels that the whole circle has there.
TEST_F(DrawCircleClip, ShowsThePartOnTheScreen) {
    // Radius 30 has a vertical radius of 21.875, rounded to 22. A whole circle in the middle of
    // the screen is the pattern for the cut ones.
    circle(320, 175, 30);
    const PixelSet whole = painted();
    // Some centres only just show or miss: at x -29 the right end is column 1, at x -31 it is
    // column -1, and at y 372 the top is row 350, one below the screen.
    for (Pixel c : {Pixel{0, 0}, Pixel{639, 349}, Pixel{320, -10}, Pixel{-29, 175},
                    Pixel{660, 175}, Pixel{-31, 175}, Pixel{320, 372}}) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        cleardevice();
        scr().dirty = plat::Rect{};
        circle(c.first, c.second, 30);
        EXPECT_EQ(painted(), shifted(whole, c.first - 320, c.second - 175));
        expect_dirty_is_painted();
    }
}

TEST_F(DrawCircleClip, HugeAndNegativeRadii) {
    // The outline of so large a circle passes far outside the screen, while the filled ellipse of
    // the same size covers it completely.
    circle(320, 175, INT_MAX);
    circle(320, 175, -5);
    EXPECT_TRUE(painted().empty());
    setfillstyle(SOLID_FILL, 4);
    fillellipse(320, 175, INT_MAX, INT_MAX);
    EXPECT_EQ(pixels_of(4).size(), std::size_t{SCREEN_W * SCREEN_H});
    cleardevice();
    // The right end is INT_MIN + INT_MAX = -1, just off the screen, so nothing may appear.
    fillellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    fillellipse(100, 100, -1, 5);
    EXPECT_TRUE(painted().empty());
}

// ---------------------------------------------------------------------------
// fillellipse

struct EllipseCase {
    int rx, ry;
};

void PrintTo(const EllipseCase& c, std::ostream* os) { *os << "rx " << c.rx << " ry " << c.ry; }

class DrawFillEllipse : public SurfaceTest, public ::testing::WithParamInterface<EllipseCase> {
protected:
    static constexpr int FILL = 8, EDGE = 3;
};

// The painted shape has no holes and no notches (every row is one run), the
// outline colour lies exactly on its edge and the fill colour everywhere
// inside: no fill pixel touches the background.
TEST_P(DrawFillEllipse, FillsInsideItsOutline) {
    const auto [rx, ry] = GetParam();
    const int x = 320, y = 175;
    setcolor(EDGE);
    setfillstyle(SOLID_FILL, FILL);
    fillellipse(x, y, rx, ry);
    PixelSet shape = painted();
    plat::Rect box = bounds(shape);
    EXPECT_EQ(box.l, x - rx);
    EXPECT_EQ(box.r, x + rx);
    EXPECT_EQ(box.t, y - ry);
    EXPECT_EQ(box.b, y + ry);

    for (int row = box.t; row <= box.b; ++row) {
        int first = SCREEN_W, last = -1, count = 0;
        for (int col = box.l; col <= box.r; ++col)
            if (shape.count({col, row})) {
                first = std::min(first, col);
                last = col;
                ++count;
            }
        // A row without gaps has as many pixels as its first and last span. A row with none fails
        // too, as 0 is compared with -640.
        EXPECT_EQ(count, last - first + 1) << "row " << row << " has a gap";
    }
    for (auto [px, py] : shape) {
        // An edge pixel has at least one of its four direct neighbours outside the shape; a
        // background pixel touching at a corner does not make it an edge.
        bool edge = false;
        for (Pixel n : {Pixel{px + 1, py}, Pixel{px - 1, py}, Pixel{px, py + 1}, Pixel{px, py - 1}})
            edge = edge || !shape.count(n);
        EXPECT_EQ(getpixel(px, py), edge ? EDGE : FILL) << px << "," << py;
    }
    // With a radius of 0 the shape is a straight line or a point, all of it edge, so its centre
    // has no fill colour.
    if (rx >= 1 && ry >= 1) {
        EXPECT_EQ(getpixel(x, y), FILL);
    }
    expect_dirty_is_painted();
}

INSTANTIATE_TEST_SUITE_P(Radii, DrawFillEllipse,
                         ::testing::Values(EllipseCase{6, 4}, EllipseCase{20, 5},
                                           EllipseCase{3, 30}, EllipseCase{1, 1},
                                           EllipseCase{0, 5}, EllipseCase{5, 0},
                                           EllipseCase{0, 0}, EllipseCase{100, 2},
                                           EllipseCase{150, 120}));

using DrawFillEllipseShape = SurfaceTest;

TEST_F(DrawFillEllipseShape, OutlineIsTheCircleOutline) {
    for (int r : {6, 13, 48}) {
        // Adding 24, half of 48, before the division rounds to the nearest: r 13 gives 479 / 48 =
        // 9, from the exact 9.48.
        int ry = (r * 35 + 24) / 48;
        cleardevice();
        setcolor(5);
        circle(100, 100, r);
        PixelSet ring = pixels_of(5);
        cleardevice();
        setfillstyle(SOLID_FILL, 2);
        // The drawing colour is still 5 from the circle, so the ellipse's outline can be compared
        // with the ring by colour.
        fillellipse(100, 100, r, ry);
        EXPECT_EQ(pixels_of(5), ring) << "r " << r;
    }
}

TEST_F(DrawFillEllipseShape, ClipsLikeTheWholeShape) {
    setcolor(3);
    setfillstyle(SOLID_FILL, 8);
    fillellipse(320, 175, 40, 25);
    // Keeps the colour with each pixel. Where the screen cuts the shape, the pixels must stay fill
    // colour and not turn into a new outline along the screen's edge.
    std::map<Pixel, int> whole;
    for (Pixel p : painted()) whole[p] = getpixel(p.first, p.second);
    for (Pixel c : {Pixel{0, 0}, Pixel{639, 20}, Pixel{10, 349}, Pixel{-39, -24}}) {
        cleardevice();
        fillellipse(c.first, c.second, 40, 25);
        const int dx = c.first - 320, dy = c.second - 175;
        std::map<Pixel, int> want;
        for (auto [p, colour] : whole)
            if (on_screen(p.first + dx, p.second + dy))
                want[{p.first + dx, p.second + dy}] = colour;
        std::map<Pixel, int> got;
        for (Pixel p : painted()) got[p] = getpixel(p.first, p.second);
        EXPECT_EQ(got, want) << c.first << "," << c.second;
    }
}

// ---------------------------------------------------------------------------
// floodfill

class DrawFloodFill : public SurfaceTest {
protected:
    static constexpr int BORDER = 4, FILL = 2;
    // A box framed in the border colour; its inside is 99 x 49 pixels.
    void SetUp() override {
        // The base has to come first: its initgraph clears the screen and resets the colours that
        // the box is then drawn with.
        SurfaceTest::SetUp();
        setcolor(BORDER);
        rectangle(100, 100, 200, 150);
        setfillstyle(SOLID_FILL, FILL);
        scr().dirty = plat::Rect{};
    }
    static PixelSet inside() {
        PixelSet s;
        for (int y = 101; y < 150; ++y)
            for (int x = 101; x < 200; ++x) s.insert({x, y});
        return s;
    }
};

TEST_F(DrawFloodFill, FillsUpToTheBorderWhateverTheInsideHolds) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // Only the border colour may stop the fill. With the wall at column 150 and the seed in column
    // 120, the right half is reached only by passing through pixels that already have the fill
    // colour, so that colour cannot serve as the mark for visited pixels.
    const Case cases[] = {
        {"empty", [] {}},
        {"other colours", [] { setfillstyle(SOLID_FILL, 5); bar(120, 110, 130, 140);
                               putpixel(199, 149, 15); setfillstyle(SOLID_FILL, FILL); }},
        {"islands of the fill colour", [] { putpixel(150, 125, FILL); bar(160, 101, 199, 149); }},
        {"already the fill colour", [] { bar(101, 101, 199, 149); }},
        {"a wall of the fill colour", [] { setcolor(FILL); line(150, 101, 150, 149); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts graphics again for each case, as the one before has painted the box and may have
        // changed the drawing colour.
        SetUp();
        c.prepare();
        floodfill(120, 105, BORDER);
        EXPECT_EQ(pixels_of(FILL), inside());
        // Two rows of 101 and two columns of 49 make 300 pixels: the frame is unharmed.
        EXPECT_EQ(pixels_of(BORDER).size(), 2u * 101 + 2u * 49);
        EXPECT_EQ(painted().size(), inside().size() + pixels_of(BORDER).size());
    }
}

TEST_F(DrawFloodFill, MarksTheFilledArea) {
    floodfill(150, 125, BORDER);
    // The marked area is the inside alone; the frame, which stops the fill, is not part of it.
    EXPECT_EQ(scr().dirty.l, 101);
    EXPECT_EQ(scr().dirty.t, 101);
    EXPECT_EQ(scr().dirty.r, 199);
    EXPECT_EQ(scr().dirty.b, 149);
}

TEST_F(DrawFloodFill, FillColourSameAsTheBorder) {
    setfillstyle(SOLID_FILL, BORDER);
    floodfill(150, 125, BORDER);
    // The frame and its inside merge into one block of 101 x 51 pixels.
    EXPECT_EQ(pixels_of(BORDER).size(), 101u * 51u);
}

TEST_F(DrawFloodFill, EmptyPatternFillsWithColourZero) {
    // Fills the inside with colour 2 first, so that the flood with colour 0 has something to
    // remove.
    bar(101, 101, 199, 149);
    setfillstyle(EMPTY_FILL, 12);
    floodfill(150, 125, BORDER);
    EXPECT_TRUE(pixels_of(FILL).empty());
    EXPECT_TRUE(pixels_of(12).empty());
}

TEST_F(DrawFloodFill, DoesNotPassADiagonalBorder) {
    cleardevice();
    setcolor(BORDER);
    line(0, 0, 349, 349);  // touches itself only at corners
    // The fill may step only up, down, left and right, since a diagonal step would cross the line.
    // It covers the side right of the line and must leave the pixels with x less than y at 0.
    floodfill(300, 10, BORDER);
    EXPECT_EQ(getpixel(639, 0), FILL);
    EXPECT_EQ(getpixel(639, 349), FILL) << "round the end of the line";
    // ASSERT_EQ stops at the first wrong pixel, where a leak would otherwise report tens of
    // thousands.
    for (int y = 1; y < SCREEN_H; ++y)
        for (int x = 0; x < y; ++x) ASSERT_EQ(getpixel(x, y), 0) << x << "," << y;
}

TEST_F(DrawFloodFill, SeedOnTheBorderOrOffTheScreenDoesNothing) {
    // The first two seeds lie on the frame, at a corner and on the lower side; the others are off
    // the screen.
    for (Pixel seed : {Pixel{100, 100}, Pixel{150, 150}, Pixel{-1, 0}, Pixel{640, 0},
                       Pixel{0, -1}, Pixel{0, 350}, Pixel{INT_MIN, INT_MIN}}) {
        floodfill(seed.first, seed.second, BORDER);
        EXPECT_TRUE(pixels_of(FILL).empty()) << seed.first << "," << seed.second;
        EXPECT_TRUE(scr().dirty.empty());
    }
}

// The title screen floods the whole screen around the pixels of colour 8.
TEST_F(DrawFloodFill, FillsTheWholeScreen) {
    cleardevice();
    setcolor(8);
    rectangle(10, 10, 40, 30);  // its inside is cut off and stays 0
    // A lone border pixel in the last corner: the flood must go round it and leave it, while the
    // pixel of colour 3 is painted over.
    putpixel(639, 349, 8);
    putpixel(300, 0, 3);
    setfillstyle(SOLID_FILL, 9);
    scr().dirty = plat::Rect{};
    floodfill(0, 0, 8);
    // The frame has two rows of 31 and two columns of 19, which with the lone pixel makes 101.
    EXPECT_EQ(pixels_of(8).size(), 2u * 31 + 2u * 19 + 1);
    EXPECT_EQ(pixels_of(0).size(), 29u * 19u);
    // What is left for the fill is 224000 - 101 - 551 = 223348 pixels, the 551 being the inside of
    // the frame.
    EXPECT_EQ(pixels_of(9).size(), std::size_t{SCREEN_W * SCREEN_H} - 2 * 31 - 2 * 19 - 1 - 29 * 19);
    EXPECT_EQ(scr().dirty.l, 0);
    EXPECT_EQ(scr().dirty.t, 0);
    EXPECT_EQ(scr().dirty.r, SCREEN_W - 1);
    EXPECT_EQ(scr().dirty.b, SCREEN_H - 1);

    // Again over a screen that is all the fill colour already.
    cleardevice();
    bar(0, 0, 639, 349);
    // No pixel has colour 8 now and the seed already has the fill colour; the call must still come
    // to an end and change no pixel.
    floodfill(320, 175, 8);
    EXPECT_EQ(pixels_of(9).size(), std::size_t{SCREEN_W * SCREEN_H});
}

}  // namespace
}  // namespace qor_test
