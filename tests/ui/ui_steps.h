// What the input tests share: the table of the shared fixture with the mouse
// driver answering, and a feeder of their own for what the shared input queue
// cannot express: both buttons at once, several keys in one wait, and looks
// at the screen in the middle of a wait.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ui_test {

// The table ready and the mouse signed in (MOUSE 1, cursor hidden, SHOW 0);
// switches the tests touch start from their values at program start.
class Table : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// One step per wait. A step returns true when it has handed over input;
// a step that only looks returns false and the next step follows at once.
using Step = std::function<bool()>;

// Replaces the shared feeder with these steps. When they run out, a wait
// that still asks for input ends the run (ProgramEnd), so a test that waits
// longer than it should fails instead of hanging.
void steps(std::vector<Step> list);
// Steps not yet taken.
int steps_left();

Step key(std::uint16_t code);
Step keys(std::initializer_list<std::uint16_t> codes);  // several in one wait
Step buttons(int mask);                                  // bit 0 left, bit 1 right
Step buttons_at(int mask, int x, int y);
Step look(std::function<void()> check);

// Key codes the shared fixture does not name.
inline constexpr std::uint16_t F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00,
                               F5 = 0x3F00, F10 = 0x4400, KEY_X = 0x2D78, KEY_Y = 0x1579,
                               KEY_N = 0x316E,
                               HIDDEN = 0x00F2;

}  // namespace ui_test
