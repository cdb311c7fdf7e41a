// reset_game: the one start of the game's state in every layer, which every
// fixture begins with; a piece of state it missed would leak from one test
// into the next.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "rules/pack.h"
#include "state/globals.h"
#include "tests/support/game_fixture.h"
#include "toolkit/hooks.h"
#include "toolkit/waits.h"

namespace {

void no_window(int) {}

// What one test leaves behind, the next one's fixture (start_table, on
// reset_game) starts from scratch.
TEST(ResetGame, StartsEveryLayersStateAsTheProgramStarts) {
    qor_test::start_table();
    const int first = dos::rand(), second = dos::rand();

    make_pack();
    SND = 0;
    KOEF = 8;
    MN = 11;
    MYCARDS[0] = {3, 2};
    WAITING = Wait::Menu;
    HOOKS.menu = no_window;
    dos::srand(12345);
    dos::delay(500);
    qor_test::stop();

    qor_test::start_table();
    EXPECT_EQ(PACK0, nullptr) << "the pack is released and forgotten";
    EXPECT_EQ(PACK, nullptr);
    EXPECT_EQ(SND, 1);
    EXPECT_EQ(KOEF, 1);
    EXPECT_EQ(MN, 0);
    EXPECT_EQ(MYCARDS[0].rank, 0);
    EXPECT_EQ(WAITING, Wait::None);
    EXPECT_NE(HOOKS.menu, no_window) << "the windows are installed afresh";
    EXPECT_EQ(dos::clock_ms(), plat::backend().clock->now_ms()) << "the game clock follows the backend's";
    EXPECT_EQ(dos::rand(), first);
    EXPECT_EQ(dos::rand(), second);
    qor_test::stop();
}

}  // namespace
