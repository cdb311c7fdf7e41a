// The rules every backend's wait keeps, through the functions it hands its
// events over with: one change of the mouse buttons per wait and the change
// held back to the next, the feeder's pause, the sleep limit.
#include "platform/handover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bios.h"
#include "tests/support/mouse_driver.h"
#include "platform/core.h"
#include "platform/key_translator.h"
#include "tests/platform/handover_fixture.h"

namespace {

namespace ho = plat::handover;

using qor_test::Mouse;
using qor_test::read_mouse;

class Handover : public qor_test::CleanWaits {};

// One change of the buttons as a backend's source gives it.
struct Change {
    int bits;
    bool down;
};

// Plays changes that all arrive at once through waits as a backend does,
// taking none while one is held back; the driver's buttons after each wait.
std::vector<int> buttons_per_wait(std::vector<Change> changes) {
    std::vector<int> seen;
    std::size_t next = 0;
    while (next < changes.size() || ho::held()) {
        ho::begin(0, true);
        while (!ho::held() && next < changes.size()) {
            ho::button(changes[next].bits, changes[next].down);
            ++next;
        }
        seen.push_back(read_mouse().buttons);
    }
    return seen;
}

TEST_F(Handover, OneChangeOfTheButtonsPerWaitTheNextHeldBack) {
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::vector<int> seen;
    } cases[] = {
        {"a press and its release", {{1, true}, {1, false}}, {1, 0}},
        {"left, right on top, then both up", {{1, true}, {2, true}, {1, false}, {2, false}}, {1, 3, 2, 0}},
        {"a click of both", {{3, true}, {3, false}}, {3, 0}},
        // A change that changes nothing is none: it takes no wait of its own.
        {"a repeated press", {{1, true}, {1, true}, {1, false}}, {1, 0}},
        {"a release of a button that is up", {{2, false}, {1, true}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean();
        EXPECT_EQ(buttons_per_wait(c.changes), c.seen);
    }
}

TEST_F(Handover, AChangeIsInputAMoveIsNot) {
    ho::begin(0, true);
    ho::pointer(10, 20);
    EXPECT_FALSE(ho::input());
    ho::button(1, true, ho::Spot{30, 40});
    EXPECT_TRUE(ho::input());
    Mouse m = read_mouse();
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    ho::begin(0, true);
    EXPECT_FALSE(ho::input());  // each wait counts afresh
    ho::key(0x011B);
    EXPECT_TRUE(ho::input());
    EXPECT_EQ(bioskey(0), 0x011B);
}

TEST_F(Handover, AHeldChangeIsHandedOverFirstInTheNextWaitEvenADelay) {
    ho::begin(0, true);
    ho::button(1, true, ho::Spot{100, 100});
    ho::button(1, false, ho::Spot{100, 100});
    ASSERT_TRUE(ho::held());
    ho::begin(5, false);  // a delay
    EXPECT_FALSE(ho::held());
    EXPECT_TRUE(ho::input());
    EXPECT_EQ(read_mouse().buttons, 0);
    // A further change in the same wait is held back again.
    ho::button(2, true);
    EXPECT_TRUE(ho::held());
    EXPECT_EQ(read_mouse().buttons, 0);
}

TEST_F(Handover, AHeldChangeWithoutAPlaceLeavesThePointerWhereTheGamePutIt) {
    ho::begin(0, true);
    ho::button(1, true, ho::Spot{100, 200});
    ho::button(1, false);  // a click's release: no place of its own
    MouseRegs set{4, 0, 300, 50};
    mouse_driver(set);
    ho::begin(0, true);
    Mouse m = read_mouse();
    EXPECT_EQ(m.buttons, 0);
    EXPECT_EQ(m.x, 300);
    EXPECT_EQ(m.y, 50);
}

TEST_F(Handover, KeysFromTheTranslatorInOrderEachAnInput) {
    plat::KeyTranslator kt;
    kt.key_down(41, 0, false, 0);  // Esc
    kt.key_down(40, 0, false, 0);  // Enter
    ho::begin(0, true);
    ho::keys(kt);
    EXPECT_TRUE(ho::input());
    EXPECT_EQ(bioskey(0), 0x011B);
    EXPECT_EQ(bioskey(0), 0x1C0D);
    EXPECT_EQ(bioskey(1), 0);
}

int feeds = 0;
bool give = true;
bool count_feed() {
    ++feeds;
    if (give) plat::key_arrived(0x3920);
    return give;
}

TEST_F(Handover, TheFeederWaitsItsPauseFromTheFirstWaitWithoutInput) {
    feeds = 0;
    give = false;
    plat::set_feeder(count_feed);
    const std::int64_t pause = 150;
    ho::begin(1000, true);
    std::int64_t wake = 5000;
    EXPECT_FALSE(ho::feed(1000 + pause - 1, true, pause, &wake));
    EXPECT_EQ(feeds, 0);
    EXPECT_EQ(wake, 1000 + pause);  // woken when its turn comes
    // A later wait keeps the pause's start: the program has waited all along.
    ho::begin(1100, true);
    EXPECT_FALSE(ho::feed(1000 + pause, true, pause, &wake));
    EXPECT_EQ(feeds, 1);
    // It had nothing: the next turn is a pause later.
    wake = 5000;
    EXPECT_FALSE(ho::feed(1200, true, pause, &wake));
    EXPECT_EQ(feeds, 1);
    EXPECT_EQ(wake, 1000 + 2 * pause);
    give = true;
    EXPECT_TRUE(ho::feed(1000 + 2 * pause, true, pause, &wake));
    EXPECT_EQ(feeds, 2);
    // Input ends the pause: the next wait starts one afresh.
    ho::begin(2000, true);
    EXPECT_FALSE(ho::feed(2000 + pause - 1, true, pause));
    EXPECT_TRUE(ho::feed(2000 + pause, true, pause));
    EXPECT_EQ(feeds, 3);
}

TEST_F(Handover, TheFeederNeverFeedsADelayAndAPersonsInputRestartsThePause) {
    feeds = 0;
    give = true;
    plat::set_feeder(count_feed);
    ho::begin(0, false);
    std::int64_t wake = 700;
    EXPECT_FALSE(ho::feed(10000, false, 0, &wake));
    EXPECT_EQ(wake, 700);
    EXPECT_EQ(feeds, 0);
    ho::begin(0, true);
    ho::key(0x011B);  // the person typed
    ho::begin(500, true);
    EXPECT_FALSE(ho::feed(600, true, 150));
    EXPECT_TRUE(ho::feed(650, true, 150));
    // Without a pause (a virtual clock) it feeds at once.
    ho::begin(700, true);
    EXPECT_TRUE(ho::feed(700, true, 0));
    EXPECT_EQ(feeds, 2);
}

TEST(HandoverSleep, NeverBelowZeroNorAboveTheLimit) {
    struct Case {
        std::int64_t now, wake;
        int ms;
    } cases[] = {
        {100, 150, 50},
        {100, 100, 0},
        {100, 40, 0},
        {0, ho::MAX_SLEEP_MS + 1, static_cast<int>(ho::MAX_SLEEP_MS)},
        {0, std::numeric_limits<std::int64_t>::max(), static_cast<int>(ho::MAX_SLEEP_MS)},
    };
    for (const Case& c : cases) EXPECT_EQ(ho::sleep_ms(c.now, c.wake), c.ms) << c.now << " " << c.wake;
}

}  // namespace
