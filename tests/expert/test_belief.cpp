// The hidden cards the expert deals itself: the true ones always agree with
// what its seat saw, and every deal it samples agrees with it too.
#include <gtest/gtest.h>

#include <vector>

#include "expert/belief.h"
#include "opponent/match.h"
#include "rules/play.h"

namespace {

// Plays the classic rules in both seats and, at every decision, asks the
// filter about the other side's true cards.
struct Witness : MatchWatcher {
    std::vector<CardCell> dealt[2];  // each side's cards in the order dealt
    int held[2] = {0, 0};            // hand sizes after the last trick
    void deal_started(const TableRef&) override {
        dealt[0].clear();
        dealt[1].clear();
        held[0] = held[1] = 0;
    }
    void given(const TableRef& t, int) override {
        for (int side = 0; side < 2; ++side) {
            const CardCell* hand = side == 0 ? t.yourcards : t.mycards;
            for (int i = held[side]; i < t.kmax; ++i) dealt[side].push_back(hand[i]);
        }
    }
    void trick_taken(const TableRef& t, int, i16) override { held[0] = held[1] = t.ourk; }
};

struct Checking : Policy {
    Witness* witness;
    OtherModel model;
    long asked = 0, refused = 0, sampled_bad = 0;
    ExpertRng rng{12345};
    void check(const SeatView& v) {
        const std::vector<CardCell>& other = witness->dealt[1 - v.seat];
        ++asked;
        if (!agrees_with(v, model, other.data(), static_cast<int>(other.size()))) ++refused;
        // Each sampled deal passes the same filter as the true one.
        if (asked % 7 == 0) {
            Belief b = sample_hidden(v, model, SampleBudget{4, 400}, rng);
            for (const Hidden& h : b.hidden) {
                CardMask seen = v.gone | mask_of(v.hand) | mask_of(v.led);
                if ((mask_of(h.other) & seen) != 0 || h.other.n + h.pack_n != __builtin_popcountll(v.unseen()))
                    ++sampled_bad;
            }
        }
    }
    Move lead(const SeatView& v) override {
        check(v);
        return ClassicPolicy().lead(v);
    }
    Move answer(const SeatView& v) override {
        check(v);
        return ClassicPolicy().answer(v);
    }
};

TEST(Belief, TheTrueCardsAlwaysAgreeWithWhatTheSeatSaw) {
    for (OtherModel model : {OtherModel::Classic, OtherModel::Unknown}) {
        Witness w;
        Checking a, b;
        a.witness = b.witness = &w;
        a.model = b.model = model;
        Policy* seats[2] = {&a, &b};
        TableData data;
        TableRef t = data.table();
        Lcg rng{2024};
        for (int m = 0; m < 60; ++m) play_match(t, seats, rng, &w);
        EXPECT_GT(a.asked + b.asked, 5000);
        EXPECT_EQ(a.refused + b.refused, 0);
        EXPECT_EQ(a.sampled_bad + b.sampled_bad, 0);
    }
}

}  // namespace
