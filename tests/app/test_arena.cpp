// The arena: a small fixed-seed run of the expert against the classic
// computer, whose result is known and the same on any number of threads,
// and whose trace keeps the rules.
#include <gtest/gtest.h>

#include <string>

#include "app/arena.h"
#include "tools/tracecheck/tracecheck.h"

namespace {

ArenaOptions small_arena(int jobs) {
    ArenaOptions o;
    o.matches = 30;
    o.player = "expert";
    o.opponent = "classic";
    o.seed = 7;
    o.jobs = jobs;
    o.trace = "(kept)";
    o.expert_samples = 64;
    return o;
}

TEST(Arena, TheExpertBeatsTheClassicComputerTheSameOnAnyNumberOfThreads) {
    const ArenaResult one = run_arena(small_arena(1));
    const ArenaResult three = run_arena(small_arena(4));
    // Known for this seed; a change of the rules, the classic computer or
    // the expert shows here first.
    EXPECT_EQ(one.wins, 20);
    EXPECT_GT(one.wins, one.matches / 2);
    EXPECT_EQ(three.wins, one.wins);
    EXPECT_EQ(three.deals, one.deals);
    EXPECT_EQ(three.player_points, one.player_points);
    EXPECT_EQ(three.trace, one.trace);
    EXPECT_GT(one.player_points, one.opponent_points);
    EXPECT_DOUBLE_EQ(one.player_points + one.opponent_points, 120.0);

    tracecheck::Tally tally;
    const auto finding = tracecheck::check_text(one.trace, &tally);
    EXPECT_FALSE(finding.has_value()) << finding->line << ": " << finding->rule;
    EXPECT_EQ(tally.matches, 30);
    EXPECT_EQ(tally.deals, one.deals);

    ASSERT_EQ(one.times.size(), 2u);
    EXPECT_EQ(one.times[0].policy, "expert");
    EXPECT_EQ(one.times[1].policy, "classic");
    EXPECT_GT(one.times[0].decisions, 0);
}

// The expert as the game has it, never told who sits in the other seat:
// the arena's way to measure it, and the same on any number of threads.
TEST(Arena, TheExpertMayTakeTheOtherSeatForAPerson) {
    struct Case {
        const char* model;
        long wins;  // known for this seed
    };
    for (const Case& c : {Case{"person", 10}, Case{"rules", 10}}) {
        ArenaOptions o = small_arena(1);
        o.matches = 16;
        o.expert_model = c.model;
        const ArenaResult one = run_arena(o);
        o.jobs = 3;
        const ArenaResult three = run_arena(o);
        EXPECT_EQ(one.wins, c.wins) << c.model;
        EXPECT_EQ(three.wins, one.wins) << c.model;
        EXPECT_EQ(three.trace, one.trace) << c.model;
        EXPECT_NE(arena_json(o, one).find("\"expert_model\":\"" + std::string(c.model) + "\""), std::string::npos);
        tracecheck::Tally tally;
        const auto finding = tracecheck::check_text(one.trace, &tally);
        EXPECT_FALSE(finding.has_value()) << c.model << " " << finding->line << ": " << finding->rule;
    }
}

TEST(Arena, RandomCardsLoseToTheClassicComputer) {
    ArenaOptions o;
    o.matches = 50;
    o.player = "random";
    o.seed = 3;
    const ArenaResult r = run_arena(o);
    EXPECT_LT(r.wins, 3);
    EXPECT_TRUE(r.trace.empty());  // none asked for
}

TEST(Arena, WilsonIntervals) {
    struct Case {
        long wins, n;
        double low, high;
    };
    const Case cases[] = {{50, 100, 0.4038, 0.5962}, {0, 20, 0.0, 0.1611}, {20, 20, 0.8389, 1.0},
                          {1700, 2000, 0.8336, 0.8652}};
    for (const Case& c : cases) {
        double low = 0, high = 0;
        wilson_interval(c.wins, c.n, &low, &high);
        EXPECT_NEAR(low, c.low, 5e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(high, c.high, 5e-4) << c.wins << "/" << c.n;
    }
}

}  // namespace
