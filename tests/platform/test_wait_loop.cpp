// The wait loop the event backends share, on a source whose events come at
// set moments of a fake clock: what one wait takes and leaves queued, and
// how long it sleeps.
#include "platform/wait_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/core.h"
#include "platform/handover.h"
#include "platform/key_translator.h"
#include "tests/platform/handover_fixture.h"
#include "tests/support/mouse_driver.h"

namespace {

namespace ho = plat::handover;

struct Event {
    std::int64_t at;
    std::uint16_t key;  // 0: a change of the left button
    bool down;
};

// Events queued at their moments; a sleep ends at the first one or at its
// wake, a pause lets the time pass whatever comes.
struct TimedSource {
    std::int64_t now = 0;
    std::deque<Event> queue;
    std::int64_t own_wake = -1;  // a moment of the backend's own, once it is ahead
    std::vector<plat::SleepAsk> sleeps;
    std::vector<int> pauses;

    std::int64_t now_ms() const { return now; }
    bool next_event() {
        if (queue.empty() || queue.front().at > now) return false;
        Event e = queue.front();
        queue.pop_front();
        if (e.key) ho::key(e.key);
        else ho::button(1, e.down, ho::Spot{10, 20});
        return true;
    }
    void between_events(std::int64_t at, std::int64_t* wake) {
        if (own_wake > at) *wake = std::min(*wake, own_wake);
    }
    void sleep(const plat::SleepAsk& ask) {
        sleeps.push_back(ask);
        std::int64_t until = ask.now + ask.ms();
        if (!queue.empty()) until = std::min(until, std::max(now, queue.front().at));
        now = until;
    }
    void pause(int ms) {
        pauses.push_back(ms);
        now += ms;
    }
    void after_wait() {}
};
static_assert(plat::EventSource<TimedSource>);

class WaitLoop : public qor_test::CleanWaits {
protected:
    void wait(std::int64_t deadline, bool until_input) {
        plat::run_wait(src_, keys_, deadline, until_input, ho::FEED_PAUSE_MS);
    }
    static std::vector<int> buffer() {
        std::vector<int> keys;
        while (bioskey(1) != 0) keys.push_back(bioskey(0));
        return keys;
    }

    TimedSource src_;
    plat::KeyTranslator keys_;
};

TEST_F(WaitLoop, AWaitForInputTakesTheFirstAndLeavesTheRestQueued) {
    src_.queue = {{0, 0x1E61, true}, {0, 0x3062, true}, {40, 0x2E63, true}};
    wait(1000, true);
    EXPECT_EQ(buffer(), std::vector<int>{0x1E61});
    EXPECT_TRUE(src_.sleeps.empty());
    wait(1000, true);
    EXPECT_EQ(buffer(), std::vector<int>{0x3062});
    // The third comes later: the wait sleeps until it.
    wait(1000, true);
    EXPECT_EQ(buffer(), std::vector<int>{0x2E63});
    EXPECT_EQ(src_.now, 40);
}

TEST_F(WaitLoop, ADelayTakesEveryKeyUntilItsDeadline) {
    src_.queue = {{10, 0x1E61, true}, {20, 0x3062, true}, {80, 0x2E63, true}};
    wait(50, false);
    EXPECT_EQ(src_.now, 50);
    EXPECT_EQ(buffer(), (std::vector<int>{0x1E61, 0x3062}));
    ASSERT_EQ(src_.queue.size(), 1u);
    for (const plat::SleepAsk& s : src_.sleeps) {
        EXPECT_FALSE(s.for_input);
        EXPECT_EQ(s.wake, 50);
    }
}

TEST_F(WaitLoop, AReleaseBehindAPressWaitsForTheNextWaitWhileTheDelayPasses) {
    src_.queue = {{5, 0, true}, {5, 0, false}, {5, 0x1E61, true}};
    wait(30, false);
    EXPECT_EQ(qor_test::read_mouse().buttons, 1);
    // The rest of the delay passed in one pause, the key behind the release
    // still queued.
    EXPECT_EQ(src_.pauses, std::vector<int>{25});
    EXPECT_EQ(src_.now, 30);
    EXPECT_EQ(src_.queue.size(), 1u);
    EXPECT_TRUE(buffer().empty());
    wait(1000, true);
    EXPECT_EQ(qor_test::read_mouse().buttons, 0);
    EXPECT_TRUE(buffer().empty());
    wait(1000, true);
    EXPECT_EQ(buffer(), std::vector<int>{0x1E61});
}

TEST_F(WaitLoop, TheSleepEndsAtTheBackendsOwnMomentAndTheFeedersTurn) {
    src_.own_wake = 7;
    wait(100, false);
    ASSERT_GE(src_.sleeps.size(), 2u);
    EXPECT_EQ(src_.sleeps[0].wake, 7);
    EXPECT_EQ(src_.sleeps[0].deadline, 100);
    EXPECT_EQ(src_.now, 100);

    src_.own_wake = -1;
    src_.sleeps.clear();
    static int fed = 0;
    plat::set_feeder([] {
        ++fed;
        ho::key(0x011B);
        return true;
    });
    const std::int64_t start = src_.now;
    wait(start + 10000, true);
    EXPECT_EQ(fed, 1);
    EXPECT_EQ(buffer(), std::vector<int>{0x011B});
    ASSERT_EQ(src_.sleeps.size(), 1u);
    EXPECT_TRUE(src_.sleeps[0].for_input);
    EXPECT_EQ(src_.sleeps[0].wake, start + ho::FEED_PAUSE_MS);
    EXPECT_EQ(src_.now, start + ho::FEED_PAUSE_MS);
}

}  // namespace
