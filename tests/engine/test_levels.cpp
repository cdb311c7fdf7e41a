// The game's experts (the computer at the expert level, and the hints) think
// as a step of the game clock: on a clock that runs while they work, the
// window's events are taken without waiting, and the game clock stands at
// the end of the work afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/levels.h"
#include "opponent/match.h"
#include "opponent/seat.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "rules/play.h"
#include "rules/table.h"
#include "state/level.h"
#include "tests/engine/engine_support.h"

using namespace eng_test;

namespace {

// A real clock that moves a little at every look, as it does while the
// program works; its waits are recorded.
struct RunningClock : plat::Clock, plat::Input {
    std::int64_t real = 0;
    struct Wait {
        std::int64_t at, deadline;
        bool until_input;
    };
    std::vector<Wait> waits;
    std::int64_t now_ms() override { return real += 1; }
    void wait(std::int64_t deadline, bool until_input) override { waits.push_back({real, deadline, until_input}); }
};

class GameExpert : public Table {
protected:
    void SetUp() override {
        Table::SetUp();
        // The first trick of a deal dealt from the fixture's pack.
        TRUMP = 2;
        FIRSTMOVE = 1;
        TableRef t = game_table();
        start_deal(t);
        Lcg rng{7};
        shuffle_pack(PACK0, PACK, [&](int n) { return rng.below(n); });
        ASSERT_FALSE(deal_pairs(t));
        saved_ = plat::backend();
        plat::Backend b = saved_;
        clock_.real = dos::clock_ms() + 1000;
        b.clock = &clock_;
        b.input = &clock_;
        plat::install(b);
    }
    void TearDown() override {
        plat::install(saved_);
        Table::TearDown();
    }

    void expect_a_step_of_the_game_clock() {
        ASSERT_FALSE(clock_.waits.empty()) << "the window took no events while the expert thought";
        for (const auto& w : clock_.waits) {
            EXPECT_FALSE(w.until_input);
            EXPECT_LE(w.deadline, w.at);  // taken, never waited for
        }
        // The game clock stands at the end of the work (the look of clock_ms
        // itself moves this clock by one).
        const std::int64_t game = dos::clock_ms();
        EXPECT_EQ(game, clock_.real - 1);
    }

    plat::Backend saved_;
    RunningClock clock_;
};

TEST_F(GameExpert, TheComputersThoughtIsAStepOfTheGameClock) {
    (void)level_policy(LEVEL_EXPERT).lead(seat_view(game_table(), 1, true));
    expect_a_step_of_the_game_clock();
}

TEST_F(GameExpert, TheHintsThoughtIsAStepOfTheGameClock) {
    for (i16 level : {LEVEL_CLASSIC, LEVEL_EXPERT}) {
        SCOPED_TRACE(level);
        clock_.waits.clear();
        LEVEL = level;
        (void)hint_policy().lead(seat_view(game_table(), 0, true));
        expect_a_step_of_the_game_clock();
    }
    LEVEL = LEVEL_CLASSIC;
}

}  // namespace
