// The score board: two split ovals of numbers and the rating field.
#include <gtest/gtest.h>

#include "state/globals.h"
#include "display/scoreboard.h"
#include "platform/graph.h"
#include "tests/display/display_support.h"

namespace {

using display_test::BACKGROUND;
using display_test::Box;
using display_test::ink;
using display_test::Table;

// One oval with the globals its draw function reads, so a test can set both numbers through the
// pointers, redraw and run the same checks on either. The last four fields are the centre column
// and the colours of the lower half, the upper half and the digits.
struct Oval {
    const char* name;
    void (*draw)();
    i16 *mine, *yours;
    int cx, lower, upper, text;
};

const Oval OVALS[] = {
    {"matches won", OutBaseScore, &MBS, &YBS, 50, 4, 5, 15},
    {"penalty points", OutNN, &MN, &YN, 140, 12, 13, 0},
};

TEST_F(Table, OvalsAreSplitIntoTheComputersUpperHalfAndTheHumansLower) {
    for (const Oval& o : OVALS) {
        SCOPED_TRACE(o.name);
        *o.mine = 3;
        *o.yours = 7;
        o.draw();
        // Thirty columns from the centre is clear of the number: one digit is at most 16 pixels
        // wide and reaches about 8 to each side.
        EXPECT_EQ(getpixel(o.cx - 30, 165), o.upper);
        EXPECT_EQ(getpixel(o.cx + 30, 165), o.upper);
        EXPECT_EQ(getpixel(o.cx - 30, 180), o.lower);
        EXPECT_EQ(getpixel(o.cx + 30, 180), o.lower);
        EXPECT_EQ(getpixel(o.cx - 39, 172), 1);  // the dividing line
        EXPECT_EQ(getpixel(o.cx + 20, 172), 1);
        // The outline lies 28 rows above and below the dividing row 172, at 144 and 200.
        EXPECT_EQ(getpixel(o.cx, 144), 1);       // the outline
        EXPECT_EQ(getpixel(o.cx, 200), 1);
        EXPECT_EQ(getpixel(o.cx - 41, 172), BACKGROUND);
        EXPECT_EQ(getpixel(o.cx, 142), BACKGROUND);
    }
}

TEST_F(Table, OvalNumbersAreCentredWhateverTheirDigits) {
    // Each digit takes a 16-pixel cell, whose glyph may leave up to 8 pixels unused: two digits
    // give 24 to 32, three give 40 to 48.
    const struct {
        i16 before, value;
        int min_width, max_width;
    } cases[] = {
        {0, 5, 8, 16},     // one digit of the 16-pixel font
        {0, 12, 24, 32},   // two digits
        {88, 5, 8, 16},    // a shorter number leaves nothing of the longer one
        {0, 105, 40, 48},  // nothing limits the digits
    };
    for (const Oval& o : OVALS) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(o.name) + " " + std::to_string(c.value));
            *o.mine = *o.yours = c.before;
            // The old number is drawn first and the screen is not cleared in between, so remains
            // of 88 would make the ink of 5 wider than 16.
            o.draw();
            *o.mine = *o.yours = c.value;
            o.draw();
            // The two areas stop either side of row 172, so the dividing line is in neither; the
            // upper one holds *o.mine.
            Box up = ink(o.cx - 39, 145, o.cx + 39, 171, o.text);
            Box down = ink(o.cx - 39, 173, o.cx + 39, 199, o.text);
            for (const Box& b : {up, down}) {
                ASSERT_FALSE(b.empty());
                EXPECT_NEAR(b.cx(), o.cx, 1.5);
                EXPECT_GE(b.width(), c.min_width);
                EXPECT_LE(b.width(), c.max_width);
            }
            // The numbers are not mirrored about the line: one is centred 10 rows above it, the
            // other 14 below.
            EXPECT_NEAR(up.cy(), 162, 1.5);
            EXPECT_NEAR(down.cy(), 186, 1.5);
        }
    }
}

TEST_F(Table, RatingIsCentredInItsFieldWithItsSign) {
    // Characters here are 8 pixels wide and the sign counts as one: "-123" may take up to 32.
    const struct {
        i16 before, value;
        int min_width, max_width;
    } cases[] = {
        {0, 7, 4, 8},
        {0, -123, 25, 32},     // the minus sign and three digits
        {-32000, 42, 12, 16},  // the longest number is wiped first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        RATING = c.before;
        OutRating();
        RATING = c.value;
        OutRating();
        // The search area is wider than the field, 540 to 608 against 546 to 602, so digits
        // running over its edge would be measured too.
        Box b = ink(540, 280, 608, 300, 14);
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b.cx(), 574, 1.5);
        EXPECT_NEAR(b.cy(), 290, 1.5);
        EXPECT_GE(b.width(), c.min_width);
        EXPECT_LE(b.width(), c.max_width);
        // The rest of the field is table.
        int other = 0;
        for (int y = 285; y <= 295; ++y)
            for (int x = 546; x <= 602; ++x) other += getpixel(x, y) != 9 && getpixel(x, y) != 14;
        EXPECT_EQ(other, 0);
    }
    EXPECT_EQ(getpixel(545, 290), BACKGROUND);
    EXPECT_EQ(getpixel(603, 290), BACKGROUND);
}

}  // namespace
