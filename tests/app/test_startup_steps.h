// What the start-up tests share: input handed over one step per wait, with
// looks at the game in between, and the switches put back between tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/waits.h"

namespace startup_test {

// One step per wait: true when it handed over input; a step that only looks
// returns false and the next step follows in the same wait.
using Step = std::function<bool()>;

// Replaces the feeder with these steps. Once they run out, a wait that still
// asks for input ends the run (as a used-up script does), so a test that
// waits longer than it should fails instead of hanging.
void steps(std::vector<Step> list);
int steps_left();

Step key(std::uint16_t code);
Step click(int x, int y, int mask = 1);  // the press now, the release at the next wait
// Notes the running wait in the list each time a wait asks for input.
Step note_wait(std::vector<Wait>* seen);
Step look(std::function<void()> check);

// Key codes.
inline constexpr std::uint16_t ENTER = 0x1C0D, ESC = 0x011B, F10 = 0x4400, KEY_Y = 0x1579,
                               KEY_N = 0x316E, KEY_Q = 0x1071, KEY_A = 0x1E61, SPACE = 0x3920;

// The switches and tags of the game as at program start.
void reset_switches();

}  // namespace startup_test
