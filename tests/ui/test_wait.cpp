// The pause for any key or a left click, and its hot keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "state/globals.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "tests/support/game_fixture.h"
#include "tests/ui/ui_steps.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

using namespace ui_test;
using qor_test::click;
using qor_test::pending;
using qor_test::press;

using Getch = Table;

TEST_F(Getch, DropsKeysTypedBeforeIt) {
    plat::key_arrived(keys::Y);
    plat::key_arrived(qor_test::SPACE);
    press(keys::X);
    getch();
    EXPECT_EQ(pending(), 0);  // it needed the new key
    EXPECT_EQ(bioskey(1), 0);
}

TEST_F(Getch, EndsOnAPlainKeyWithTheCursorHiddenAgain) {
    steps({look([] {
               EXPECT_EQ(WAITING, Wait::Getch);
               EXPECT_TRUE(plat::mouse_view().shown);
           }),
           key(keys::X)});
    WAITING = Wait::Select;  // a wait already running underneath
    getch();
    EXPECT_EQ(WAITING, Wait::Select);
    EXPECT_FALSE(plat::mouse_view().shown);
    EXPECT_EQ(SHOW, 0);
    EXPECT_EQ(bioskey(1), 0);
}

// A hot key's window lets the pause go on: the pause needs the next plain
// key. Any other key ends it.
struct KeyCase {
    const char* name;
    std::uint16_t code;
    bool hot;
    std::uint16_t close = 0;  // the key that closes the hot key's window
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class GetchKeys : public Table, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GetchKeys, OnlyAPlainKeyEndsThePause) {
    if (GetParam().hot) press({GetParam().code, GetParam().close, keys::X, keys::Y});
    else press({GetParam().code, keys::X, keys::Y});
    getch();
    EXPECT_EQ(pending(), GetParam().hot ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Getch, GetchKeys,
                         ::testing::Values(KeyCase{"Esc", qor_test::ESC, true, qor_test::ESC},
                                           KeyCase{"F1", F1, true, keys::X},
                                           KeyCase{"F2", F2, true, keys::N},
                                           KeyCase{"F3", F3, true, keys::X},
                                           KeyCase{"F4", F4, true, keys::X},
                                           KeyCase{"F10", F10, true, keys::N},
                                           KeyCase{"F5", F5, false},
                                           KeyCase{"Enter", qor_test::ENTER, false},
                                           KeyCase{"Hidden", HIDDEN, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Getch, HotKeysInARowGoOnAsOften) {
    // Each window closes on the next key, which the pause then drops.
    press({F3, F3, F4, qor_test::ESC, F3, keys::X, keys::X, keys::Y});
    getch();
    EXPECT_EQ(pending(), 1);
}

TEST_F(Getch, ALeftClickEndsItOnlyAtTheRelease) {
    click(300, 100);
    press(keys::Y);
    getch();
    EXPECT_EQ(pending(), 1);  // press and release both taken, the key not
}

TEST_F(Getch, ARightClickOpensTheMenuAndThePauseGoesOn) {
    click(300, 100, true);
    press({qor_test::ESC, keys::X, keys::Y});
    getch();
    EXPECT_EQ(pending(), 1);
}

TEST_F(Getch, BothButtonsReleasedTogetherAreALeftClick) {
    steps({buttons_at(3, 300, 100), buttons(0), key(keys::X)});
    getch();
    EXPECT_EQ(steps_left(), 1);
}

TEST_F(Getch, WithoutAMouseOnlyKeysEndItAndTheCursorNeverShows) {
    MOUSE = 0;
    steps({buttons_at(1, 300, 100), buttons(0), buttons(2), buttons(0),
           look([] { EXPECT_FALSE(plat::mouse_view().shown); }), key(keys::X), key(keys::Y)});
    getch();
    EXPECT_EQ(steps_left(), 1);
    EXPECT_EQ(SHOW, 0);
}

// Every hot key and right click of one pause comes back to the same frame of
// getch, however many the user gives.
namespace deep {

int inputs_left;
bool release_due;
bool ended;
std::uintptr_t lowest, highest;

bool feed() {
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    lowest = std::min(lowest, here);
    highest = std::max(highest, here);
    if (release_due) {
        release_due = false;
        plat::buttons_changed(0);
        return true;
    }
    if (inputs_left > 0) {
        // Mostly F4, every tenth input a right click.
        if (--inputs_left % 10 == 0) {
            plat::buttons_changed(2);
            release_due = true;
        } else {
            plat::key_arrived(F4);
        }
        return true;
    }
    if (ended) return false;
    ended = true;
    plat::key_arrived(keys::X);
    return true;
}

}  // namespace deep

TEST_F(Getch, StackStaysBoundedOverManyHotKeys) {
    deep::inputs_left = 100000;
    deep::release_due = false;
    deep::ended = false;
    deep::lowest = UINTPTR_MAX;
    deep::highest = 0;
    plat::set_feeder(deep::feed);
    getch();
    EXPECT_EQ(deep::inputs_left, 0);
    EXPECT_TRUE(deep::ended);
    // Two ways into the feeder (the key poll and the click reader) differ by
    // a few frames; one frame of getch per hot key would take megabytes.
    EXPECT_LT(deep::highest - deep::lowest, 16u * 1024u);
}

}  // namespace
