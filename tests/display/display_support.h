// What the display tests share: the table of the shared fixture with the
// real card pictures loaded, over a background that no drawing of the game
// uses, so that every pixel a function draws or clears shows.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "state/globals.h"
#include "platform/graph.h"

namespace display_test {

// A colour of none of the card pictures and not the table's.
inline constexpr int BACKGROUND = 3;

class Table : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The rectangle as a saved block.
std::vector<std::uint8_t> capture(int x, int y, int w, int h);
// Whether the rectangle shows that face-up card whole: drawing it there
// would change nothing. The screen is left as it was.
bool shows_card(int x, int y, i16 suit, i16 rank);
// Whether the rectangle shows a whole card back.
bool shows_back(int x, int y);
// How many pixels of the rectangle (corners included) are not colour c.
int not_colour(int left, int top, int right, int bottom, int c);

// The smallest rectangle holding every pixel of colour c in the area; empty
// (r < l) when there is none.
struct Box {
    int l = 0, t = 0, r = -1, b = -1;
    bool empty() const { return r < l; }
    double cx() const { return (l + r) / 2.0; }
    double cy() const { return (t + b) / 2.0; }
    int width() const { return r - l + 1; }
};
Box ink(int left, int top, int right, int bottom, int c);

}  // namespace display_test
