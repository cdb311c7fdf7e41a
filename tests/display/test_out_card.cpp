// Drawing one face-up card: face, symbol and the rank in the top left corner.
#include <gtest/gtest.h>

#include <cstring>

#include "display/cards.h"
#include "platform/graph.h"
#include "tests/display/display_support.h"

namespace {

using display_test::BACKGROUND;
using display_test::Box;
using display_test::capture;
using display_test::ink;
using display_test::Table;

constexpr int X = 100, Y = 80;

TEST_F(Table, LabelIsBlackForSuitsZeroAndOneAndRedForTwoAndThree) {
    const struct {
        i16 suit;
        int colour, other;
    } cases[] = {{0, 0, 4}, {1, 0, 4}, {2, 4, 0}, {3, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suit);
        OutCard(X, Y, c.suit, 6);
        // The label's corner, inside the card's frame and above the symbol.
        EXPECT_FALSE(ink(X + 1, Y + 3, X + 30, Y + 15, c.colour).empty());
        EXPECT_TRUE(ink(X + 1, Y + 3, X + 30, Y + 15, c.other).empty());
    }
}

TEST_F(Table, EveryLabelIsCentredOnTheSamePoint) {
    Box one;
    for (i16 rank = 0; rank < 9; ++rank) {
        SCOPED_TRACE(Card(rank));
        OutCard(X, Y, 2, rank);
        Box b = ink(X + 1, Y + 1, X + 30, Y + 15, 4);
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b.cx(), X + 9, 1.5);
        EXPECT_NEAR(b.cy(), Y + 9, 1.5);
        if (std::strlen(Card(rank)) == 1) {
            EXPECT_LE(b.width(), 8);
            one = b;
        } else {
            // "10": two characters, reaching past a one-character label on both sides.
            EXPECT_GT(b.width(), 8);
            EXPECT_LT(b.l, X + 5);
            EXPECT_GT(b.r, X + 12);
        }
    }
    EXPECT_STREQ(Card(7), "10");
}

TEST_F(Table, CardDrawnOverAnotherHidesItWithinItsRectangle) {
    OutCard(X, Y, 0, 8);
    auto alone = capture(X, Y, 61, 65);
    setfillstyle(SOLID_FILL, BACKGROUND);
    bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    OutCard(X, Y, 2, 7);
    OutCard(X, Y, 0, 8);
    EXPECT_EQ(capture(X, Y, 61, 65), alone);
    // Nothing outside (x, y) .. (x + 60, y + 64) is touched.
    EXPECT_EQ(display_test::not_colour(X - 1, Y - 1, X + 61, Y - 1, BACKGROUND), 0);
    EXPECT_EQ(display_test::not_colour(X - 1, Y + 65, X + 61, Y + 65, BACKGROUND), 0);
    EXPECT_EQ(display_test::not_colour(X - 1, Y, X - 1, Y + 64, BACKGROUND), 0);
    EXPECT_EQ(display_test::not_colour(X + 61, Y, X + 61, Y + 64, BACKGROUND), 0);
}

}  // namespace
