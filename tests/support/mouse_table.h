// The table most tests of input and windows start from: the shared fixture's
// table with the mouse driver answering, and the globals and the wait tag as
// at program start before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "state/globals.h"

namespace qor_test {

// Every piece of game state as at program start (reset_game).
void reset_state();

// A block of w x h pixels of one colour, as getimage saves it.
Image solid_block(int w, int h, int colour);
// BAR and BAR1 as the title screen leaves them: the highlight bars of the
// menu (420 x 14, colour 9) and of the small lists (176 x 14, colour 7).
void title_bars();

// start_table with the mouse signed in (MOUSE 1, cursor hidden, SHOW 0),
// every test starting from reset_state; the steps not taken are dropped
// at the end.
class MouseTable : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace qor_test
