// The game clock under a real clock that a wait may leave late: tone lengths
// stay as the game asked while the lag is small, and a switching the clock
// had to catch up for is marked late for the speaker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/dos.h"

namespace {

struct Switching {
    std::int64_t at;
    unsigned hz;
    bool late;
};

// A backend whose timed waits end `lateness` ms after their deadline and
// whose waits for input last `input_ms`.
struct LateBackend : plat::Clock, plat::Input, plat::Speaker {
    std::int64_t real = 0;
    std::int64_t lateness = 0;
    std::int64_t input_ms = 500;
    std::vector<Switching> heard;
    struct Wait {
        std::int64_t at, deadline;
        bool until_input;
    };
    std::vector<Wait> waits;
    std::uint16_t key_to_give = 0;  // handed over by the next wait

    std::int64_t now_ms() override { return real; }
    void wait(std::int64_t deadline, bool until_input) override {
        waits.push_back({real, deadline, until_input});
        if (key_to_give != 0) plat::key_arrived(key_to_give);
        key_to_give = 0;
        if (until_input) real += input_ms;
        else real = std::max(real, deadline + lateness);
    }
    void tone(std::int64_t at_ms, unsigned hz, bool late) override { heard.push_back({at_ms, hz, late}); }
};

class GameClock : public ::testing::Test {
protected:
    void SetUp() override {
        // The game clock never goes back: each test's real clock starts
        // beyond where the tests before it left the game clock.
        static std::int64_t start = 0;
        be_.real = start += 1'000'000;
        plat::Backend b;
        b.clock = &be_;
        b.input = &be_;
        b.speaker = &be_;
        plat::install(b);
        dos::idle(0);  // the game clock meets the real one
        be_.heard.clear();
    }
    void TearDown() override { plat::install(plat::Backend{}); }

    LateBackend be_;
};

TEST_F(GameClock, ADelayEndingLateKeepsTheToneUnlessTheClockMustCatchUp) {
    struct Case {
        std::int64_t lateness;
        std::int64_t length;  // of the first tone, as the speaker hears it
        bool late;            // the switching after it
    };
    const Case cases[] = {
        {0, 10, false},
        {20, 10, false},  // within the lag the clock allows
        {30, 10, false},
        {31, 41, true},   // the clock jumps to the real time
        {35, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lateness);
        be_.heard.clear();
        dos::idle(0);
        be_.lateness = c.lateness;
        dos::sound(120);
        dos::delay(10);
        be_.lateness = 0;
        dos::sound(130);
        dos::delay(10);
        dos::nosound();
        ASSERT_EQ(be_.heard.size(), 3u);
        EXPECT_FALSE(be_.heard[0].late);
        EXPECT_EQ(be_.heard[1].at - be_.heard[0].at, c.length);
        EXPECT_EQ(be_.heard[1].late, c.late);
        EXPECT_EQ(be_.heard[1].hz, 130u);
        // The tone after it has its full length again.
        EXPECT_EQ(be_.heard[2].at - be_.heard[1].at, 10);
        EXPECT_FALSE(be_.heard[2].late);
    }
}

TEST_F(GameClock, LongWorkBetweenSwitchingsMakesTheNextLate) {
    dos::sound(300);
    be_.real += 100;  // the program computed for 100 ms without a wait
    dos::nosound();
    ASSERT_EQ(be_.heard.size(), 2u);
    EXPECT_EQ(be_.heard[1].at - be_.heard[0].at, 100);
    EXPECT_TRUE(be_.heard[1].late);
}

TEST_F(GameClock, ASwitchingAfterAWaitForInputIsOnTime) {
    dos::idle(-1);  // the player thinks for half a second
    dos::sound(440);
    dos::delay(50);
    dos::nosound();
    ASSERT_EQ(be_.heard.size(), 2u);
    EXPECT_EQ(be_.heard[0].at, be_.real - 50);
    EXPECT_FALSE(be_.heard[0].late);
    EXPECT_EQ(be_.heard[1].at - be_.heard[0].at, 50);
    EXPECT_FALSE(be_.heard[1].late);
}

// The computer thinking for 70 ms between two tones, a step every 7 ms of
// its work: the window takes its events every WORK_STEP_MS without waiting,
// a key typed meanwhile stays in the buffer, and the tone after the work
// starts at its end, on time.
TEST_F(GameClock, AThoughtIsAStepOfTheGameClock) {
    dos::sound(440);
    dos::delay(10);
    dos::nosound();
    be_.waits.clear();
    const std::int64_t start = be_.real;
    dos::begin_work();
    for (int piece = 0; piece < 10; ++piece) {
        be_.real += 7;
        if (piece == 4) be_.key_to_give = 0x1c0d;
        dos::work_step();
    }
    const std::vector<LateBackend::Wait> during = be_.waits;
    dos::end_work();
    dos::sound(500);
    dos::delay(10);
    dos::nosound();

    // At 14, 28, 42, 56 and 70 ms: never more often than every WORK_STEP_MS,
    // and never waiting.
    std::vector<std::int64_t> taken;
    for (const auto& w : during) {
        taken.push_back(w.at - start);
        EXPECT_EQ(w.deadline, w.at);
        EXPECT_FALSE(w.until_input);
    }
    EXPECT_EQ(taken, (std::vector<std::int64_t>{14, 28, 42, 56, 70}));
    EXPECT_EQ(bioskey(1), 0x1c0d);
    ASSERT_EQ(be_.heard.size(), 4u);
    EXPECT_EQ(be_.heard[2].at, start + 70);  // from the end of the work, not the clock's lag
    EXPECT_FALSE(be_.heard[2].late);
    EXPECT_EQ(be_.heard[3].at - be_.heard[2].at, 10);
    EXPECT_FALSE(be_.heard[3].late);
    (void)bioskey(0);
}

// On a virtual clock the work takes no time: no events are taken during it
// and the clock stands where it stood.
TEST_F(GameClock, AThoughtOnAVirtualClockTakesNothing) {
    const std::int64_t start = be_.real;
    be_.waits.clear();
    dos::begin_work();
    for (int piece = 0; piece < 100; ++piece) dos::work_step();
    dos::end_work();
    EXPECT_TRUE(be_.waits.empty());
    EXPECT_EQ(dos::clock_ms(), start);
}

}  // namespace
