// The game clock under a real clock that a wait may leave late: tone lengths
// stay as the game asked while the lag is small, and a switching the clock
// had to catch up for is marked late for the speaker.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend.h"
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

    std::int64_t now_ms() override { return real; }
    void wait(std::int64_t deadline, bool until_input) override {
        real = until_input ? real + input_ms : deadline + lateness;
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

}  // namespace
