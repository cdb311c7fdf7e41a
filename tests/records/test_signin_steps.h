// What the sign-in tests share: the table with the mouse driver answering
// and the highlight bars of the title screen, and input given as steps, one
// for each time the game waits and finds nothing, with looks at the screen
// in between.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "state/globals.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "tests/support/game_fixture.h"
#include "tests/support/mouse_table.h"
#include "tests/support/steps.h"
#include "toolkit/mouse.h"
#include "toolkit/waits.h"

namespace signin_test {

// Input one step per wait (tests/support/steps.h).
using qor_steps::click;
using qor_steps::key;
using qor_steps::look;
using qor_steps::Step;
using qor_steps::steps;
using qor_steps::steps_left;
using qor_steps::Steps;

// Thrown by stop_here(): the test has seen what it wanted and leaves the
// game's waits from the inside, as the change of player does.
struct Stopped {};

// Lets ms milliseconds of the virtual clock pass in the next wait, and lets
// the game act on them before the step after these.
inline Steps elapse(int ms) {
    return {[ms] {
                std::string error;
                plat::headless::start_text("wait " + std::to_string(ms) + "\n", "elapse", &error);
                return true;
            },
            [] { return true; }};
}
inline Step stop_here() {
    return []() -> bool { throw Stopped{}; };
}

// Appends steps to a list, and the text typed as a person would (UTF-8 in,
// one key per character).
inline void add(Steps& s, const Steps& more) { s.insert(s.end(), more.begin(), more.end()); }
inline Steps type(const char* utf8) {
    Steps s;
    for (char c : cp866::from_utf8(utf8)) s.push_back(key(keys::for_char(static_cast<std::uint8_t>(c))));
    return s;
}

using keys::BACKSPACE;
using keys::DOWN;
using keys::ENTER;
using keys::ESC;
using keys::F1;
using keys::F10;
using keys::SPACE;
using keys::UP;

// A name as sign-in stores it: code page 866, padded with spaces to 20.
inline std::string padded(const char* utf8) {
    std::string s = cp866::from_utf8(utf8);
    s.resize(20, ' ');
    return s;
}

// A field's or a band's pixels, to compare two moments: the palette
// indices, or the hardware colours they show.
inline std::vector<int> pixels(int left, int top, int right, int bottom, bool shown = false) {
    std::vector<int> v;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            v.push_back(shown ? getpalette(getpixel(x, y)) : getpixel(x, y));
    return v;
}

using qor_test::reset_state;

// The table of the shared fixture, the mouse signed in, and the two bars as
// the title screen leaves them: BAR of colour 9, BAR1 of colour 7.
class Screen : public qor_test::MouseTable {
protected:
    void SetUp() override {
        MouseTable::SetUp();
        qor_test::title_bars();
    }
};

}  // namespace signin_test
