// What the start-up tests share: input handed over one step per wait, with
// looks at the game and notes of its waits in between, and the switches put
// back between tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/keys.h"
#include "tests/support/mouse_table.h"
#include "tests/support/steps.h"
#include "toolkit/waits.h"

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

// Key codes, from the game's key table; letters as keys::Y, keys::N...
using keys::ENTER;
using keys::ESC;
using keys::F10;
using keys::SPACE;

// The globals and the wait tag as at program start.
using qor_test::reset_state;

}  // namespace startup_test
