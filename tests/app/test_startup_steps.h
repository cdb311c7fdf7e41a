// What the start-up tests share: input handed over one step per wait, with
// looks at the game and notes of its waits in between, and the switches put
// back between tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/steps.h"
#include "ui/waits.h"

namespace startup_test {

// Input one step per wait (tests/support/steps.h).
using qor_steps::click;
using qor_steps::key;
using qor_steps::look;
using qor_steps::seq;
using qor_steps::Step;
using qor_steps::steps;
using qor_steps::steps_left;

// Notes the running wait in the list each time a wait asks for input.
Step note_wait(std::vector<Wait>* seen);

// Key codes.
inline constexpr std::uint16_t ENTER = 0x1C0D, ESC = 0x011B, F10 = 0x4400, KEY_Y = 0x1579,
                               KEY_N = 0x316E, KEY_Q = 0x1071, KEY_A = 0x1E61, SPACE = 0x3920;

// The globals and the wait tag as at program start (the pack freed first).
void reset_state();

}  // namespace startup_test
