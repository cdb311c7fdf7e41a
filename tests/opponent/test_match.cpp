// Whole matches on tables of their own: the rules the game's loop calls, run
// off the globals by two policies, and the seat's view that a policy sees.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "opponent/match.h"
#include "opponent/seat.h"
#include "rules/play.h"
#include "rules/scoring.h"
#include "state/globals.h"
#include "tests/opponent/cards.h"

namespace {

using namespace opp_test;

// What a match shows of itself: the deals' scores and the tricks' takers.
struct Tally : MatchWatcher {
    std::vector<int> outcome;  // per deal: yourscore, myscore, mn, yn, koef
    int deals = 0, tricks = 0, points = 0;
    CardMask laid_this_deal = 0;
    bool cards_twice = false;
    void deal_started(const TableRef&) override { laid_this_deal = 0; }
    void answered(const TableRef& t, int, int) override {
        const int n = t.kmax - t.ourk;
        for (int i = 0; i < n; ++i)
            for (const CardCell* row : {t.yourmove, t.mymove}) {
                const CardMask b = card_bit(row[i]);
                cards_twice = cards_twice || (laid_this_deal & b) != 0;
                laid_this_deal |= b;
            }
    }
    void trick_taken(const TableRef&, int, i16 p) override {
        ++tricks;
        points += p;
    }
    void deal_ended(const TableRef& t) override {
        ++deals;
        for (int v : {int{t.yourscore}, int{t.myscore}, int{t.mn}, int{t.yn}, int{t.koef}})
            outcome.push_back(v);
    }
};

struct MatchResult {
    int winner;
    std::vector<int> outcome;
    bool operator==(const MatchResult&) const = default;
};

MatchResult classic_match(std::uint32_t seed) {
    ClassicPolicy a, b;
    Policy* seats[2] = {&a, &b};
    TableData data;
    TableRef t = data.table();
    Lcg rng{seed};
    Tally tally;
    const int winner = play_match(t, seats, rng, &tally);
    return {winner, tally.outcome};
}

TEST(MatchOnItsOwnTable, EveryDealDealsEachCardOnceAndScoresAllItsPoints) {
    ClassicPolicy a, b;
    Policy* seats[2] = {&a, &b};
    TableData data;
    TableRef t = data.table();
    Lcg rng{7};
    Tally tally;
    for (int m = 0; m < 20; ++m) {
        tally.points = 0;
        const int deals_before = tally.deals;
        const int winner = play_match(t, seats, rng, &tally);
        EXPECT_EQ(tally.points, 120 * (tally.deals - deals_before)) << "match " << m;
        EXPECT_FALSE(tally.cards_twice) << "match " << m;
        // The match ended at the match points of the loser; both are 0 again.
        const std::size_t last = tally.outcome.size() - 5;
        const int mn = tally.outcome[last + 2], yn = tally.outcome[last + 3];
        EXPECT_EQ(winner, yn >= MATCH_POINTS ? 1 : 0);
        EXPECT_TRUE(mn >= MATCH_POINTS || yn >= MATCH_POINTS);
        EXPECT_EQ(t.mn, 0);
        EXPECT_EQ(t.yn, 0);
    }
}

TEST(MatchOnItsOwnTable, LeavesTheGameAloneAndGivesTheSameOnEveryThread) {
    reset_globals();
    KOLVO = 17;
    const MatchResult first = classic_match(11);
    EXPECT_EQ(KOLVO, 17);
    EXPECT_EQ(MN, 0);
    EXPECT_EQ(PACK0, nullptr);

    std::vector<MatchResult> alone;
    for (std::uint32_t s = 0; s < 8; ++s) alone.push_back(classic_match(100 + s));
    std::vector<MatchResult> threaded(8);
    std::vector<std::thread> threads;
    for (std::uint32_t s = 0; s < 8; ++s)
        threads.emplace_back([&threaded, s] {
            for (int repeat = 0; repeat < 3; ++repeat) threaded[s] = classic_match(100 + s);
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(threaded, alone);
    EXPECT_EQ(classic_match(11), first);
}

// A policy that breaks a rule named by `fault`.
struct Cheat : Policy {
    int fault;
    explicit Cheat(int f) : fault(f) {}
    Move lead(const SeatView& v) override {
        Move m{};
        if (fault == 0) {  // two suits at once, if the hand has them
            for (int i = 0; i < v.hand.n; ++i) append(m.laid, v.hand.cell[i]);
        } else if (fault == 1) {  // a card the hand does not hold
            append(m.laid, CardCell{static_cast<i16>(v.hand.cell[0].rank == 0 ? 1 : 0), v.hand.cell[0].suit});
            for (int i = 1; i < v.hand.n; ++i) append(m.kept, v.hand.cell[i]);
        } else {
            m.kept = v.hand;  // nothing led
        }
        return m;
    }
    Move answer(const SeatView& v) override { return ClassicPolicy().answer(v); }
};

TEST(MatchOnItsOwnTable, AMoveAgainstTheRulesStopsThePlay) {
    for (int fault : {0, 1, 2}) {
        Cheat cheat(fault);
        ClassicPolicy classic;
        Policy* seats[2] = {&cheat, &classic};
        TableData data;
        TableRef t = data.table();
        Lcg rng{3};
        bool thrown = false;
        try {
            for (int m = 0; m < 5; ++m) play_match(t, seats, rng);
        } catch (const IllegalMove& e) {
            thrown = e.side == 0;
        }
        EXPECT_TRUE(thrown) << "fault " << fault;
    }
}

// Both seats' views at the computer's answer: a seat sees its own hand, the
// lead and the cards gone, never the other hand or the pack.
TEST(SeatView, ShowsTheSeatWhatItMayKnowAndNothingElse) {
    TableData data;
    TableRef t = data.table();
    start_deal(t);
    t.trump = 2;
    (void)deal_pairs(t);  // a special hand among the first cards would not change the view
    // The human leads his first card.
    const CardSet your = take_cells(t.yourcards, 4);
    CardSet laid{}, kept{};
    append(laid, your.cell[0]);
    for (int i = 1; i < 4; ++i) append(kept, your.cell[i]);
    t.move = 0;
    lay_lead(t, 0, laid, kept);

    const SeatView mine = seat_view(t, 1, false);
    EXPECT_EQ(card_list(mine.hand), card_list(take_cells(t.mycards, 4)));
    EXPECT_EQ(card_list(mine.led), card_list(laid));
    EXPECT_EQ(mine.gone, CardMask{0});
    EXPECT_EQ(mine.kolvo, 28);
    // What it has not seen: the human's three cards left and the 28 of the pack.
    EXPECT_EQ(mine.unseen(), ALL_CARDS & ~mask_of(mine.hand) & ~mask_of(laid));
    EXPECT_EQ(__builtin_popcountll(mine.unseen()), 31);

    // After the trick its cards are gone for both, and the trick is in the log
    // with each seat's own hand only.
    play_answer_move(t, 1, ClassicPolicy().answer(mine));
    const SeatView yours = seat_view(t, 0, true);
    ASSERT_EQ(yours.tricks, 1);
    EXPECT_EQ(__builtin_popcountll(yours.gone), 2);
    EXPECT_EQ(card_list(yours.trick[0].own_hand), card_list(your));
    EXPECT_EQ(card_list(yours.trick[0].led), card_list(laid));
    EXPECT_EQ(seat_view(t, 1, true).trick[0].own_hand.n, 4);
    EXPECT_EQ(card_list(seat_view(t, 1, true).trick[0].own_hand), card_list(mine.hand));
}

}  // namespace
