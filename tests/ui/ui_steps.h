// What the input tests share: the table of the shared fixture with the mouse
// driver answering, and input given as steps for what the shared input queue
// cannot express: both buttons at once, several keys in one wait, and looks
// at the screen in the middle of a wait.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/keys.h"
#include "tests/support/mouse_table.h"
#include "tests/support/steps.h"

namespace ui_test {

// The table ready and the mouse signed in (MOUSE 1, cursor hidden, SHOW 0);
// switches the tests touch start from their values at program start.
using Table = qor_test::MouseTable;

// Input one step per wait (tests/support/steps.h).
using qor_steps::buttons;
using qor_steps::buttons_at;
using qor_steps::key;
using qor_steps::keys;
using qor_steps::look;
using qor_steps::Step;
using qor_steps::steps;
using qor_steps::steps_left;

// Key codes the shared fixture does not name; letters as keys::X, keys::Y...
using keys::F1;
using keys::F10;
using keys::F2;
using keys::F3;
using keys::F4;
using keys::F5;
// The selection's hidden key.
inline constexpr std::uint16_t HIDDEN = keys::ALT_242;

}  // namespace ui_test
