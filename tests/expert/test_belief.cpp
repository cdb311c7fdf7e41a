// The hidden cards the expert deals itself: the true ones always agree with
// what its seat saw, and every deal it samples agrees with it too.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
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

// Plays the classic rules and looks at every view before it chooses.
struct Looking : Policy {
    virtual void check(const SeatView& v) = 0;
    Move lead(const SeatView& v) override {
        check(v);
        return ClassicPolicy().lead(v);
    }
    Move answer(const SeatView& v) override {
        check(v);
        return ClassicPolicy().answer(v);
    }
};

// `matches` matches of a against b (each a Looking), watched by w.
void play_watched(Policy& a, Policy& b, MatchWatcher& w, std::uint32_t seed, int matches) {
    Policy* seats[2] = {&a, &b};
    TableData data;
    TableRef t = data.table();
    Lcg rng{seed};
    for (int m = 0; m < matches; ++m) play_match(t, seats, rng, &w);
}

struct Checking : Looking {
    Witness* witness;
    OtherModel model;
    long asked = 0, refused = 0, sampled_bad = 0;
    ExpertRng rng{12345};
    void check(const SeatView& v) override {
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
};

TEST(Belief, TheTrueCardsAlwaysAgreeWithWhatTheSeatSaw) {
    for (OtherModel model : {OtherModel::Classic, OtherModel::Unknown}) {
        Witness w;
        Checking a, b;
        a.witness = b.witness = &w;
        a.model = b.model = model;
        play_watched(a, b, w, 2024, 60);
        EXPECT_GT(a.asked + b.asked, 5000);
        EXPECT_EQ(a.refused + b.refused, 0);
        EXPECT_EQ(a.sampled_bad + b.sampled_bad, 0);
    }
}

// Plays the classic rules in both seats and draws each turn's belief from
// the last one of the same seat: every arrangement kept, carried on or drawn
// afresh, deals the other side cards that agree with everything seen, its
// hand is what those cards give, and nothing is carried into another deal.
struct Carrying : Looking {
    Witness* witness;
    int* deal;
    Belief last;
    int last_deal = -1;
    long turns = 0, carried = 0, kept = 0, bad = 0, across = 0;
    ExpertRng rng{777};
    void check(const SeatView& v) override {
        Belief b = sample_hidden(v, OtherModel::Classic, SampleBudget{24, 1500}, rng, &last);
        ++turns;
        carried += b.carried;
        kept += b.kept;
        if (last_deal != *deal && b.carried != 0) ++across;
        if (static_cast<int>(b.dealt.size()) != b.kept || b.weight.size() != b.hidden.size()) ++bad;
        const CardMask unseen = v.unseen();
        for (int i = 0; i < b.kept; ++i) {
            if (!agrees_with(v, OtherModel::Classic, b.dealt[static_cast<std::size_t>(i)].data(), b.slots)) ++bad;
            const Hidden& h = b.hidden[static_cast<std::size_t>(i)];
            if ((mask_of(h.other) | unseen) != unseen || h.other.n + h.pack_n != __builtin_popcountll(unseen)) ++bad;
        }
        last = std::move(b);
        last_deal = *deal;
    }
};

struct Counted : Witness {
    int deals = 0;
    void deal_started(const TableRef& t) override {
        Witness::deal_started(t);
        ++deals;
    }
};

TEST(Belief, ArrangementsCarriedFromTheLastTurnStillAgree) {
    Counted w;
    Carrying a, b;
    a.witness = b.witness = &w;
    a.deal = b.deal = &w.deals;
    play_watched(a, b, w, 99, 12);
    EXPECT_GT(a.turns + b.turns, 1000);
    EXPECT_EQ(a.bad + b.bad, 0);
    EXPECT_EQ(a.across + b.across, 0);
    // Most of what a turn keeps comes from the turn before.
    EXPECT_GT(a.carried + b.carried, (a.kept + b.kept) / 3);
}

// At each turn of a seat facing the classic rules, the Person model weighs
// the true cards (on which the classic rules chose all that was seen) and
// the same cards with one of the other side's traded for a card it was
// never shown, where the rules allow that: those on which the classic rules
// would have chosen otherwise keep a weight, and weigh less.
struct Weighing : Looking {
    Witness* witness;
    ExpertRng rng{777};
    long asked = 0, zero = 0, inconsistent = 0, lighter = 0;
    void check(const SeatView& v) override {
        if (++asked % 3 != 0) return;
        const Belief b = sample_hidden(v, OtherModel::Person, SampleBudget{24, 2400}, rng);
        EXPECT_EQ(b.weight.size(), b.hidden.size());
        for (double w : b.weight)
            if (!(w > 0)) ++zero;
        const std::vector<CardCell>& dealt = witness->dealt[1 - v.seat];
        const int n = static_cast<int>(dealt.size());
        const double truth = person_weight(v, dealt.data(), n);
        if (!(truth > 0)) ++zero;
        CardMask in_deal = 0;
        for (const CardCell& c : dealt) in_deal |= card_bit(c);
        const CardMask never_shown = v.unseen() & ~in_deal;
        for (int slot = 0; slot < n; ++slot) {
            for (int bit = 0; bit < 36; ++bit) {
                if (!(never_shown >> bit & 1)) continue;
                std::vector<CardCell> other = dealt;
                other[static_cast<std::size_t>(slot)] = CardCell{static_cast<i16>(bit / 4), static_cast<i16>(bit % 4)};
                if (!agrees_with(v, OtherModel::Unknown, other.data(), n) ||
                    agrees_with(v, OtherModel::Classic, other.data(), n))
                    continue;
                const double w = person_weight(v, other.data(), n);
                if (!(w > 0)) ++zero;
                ++inconsistent;
                if (w < truth) ++lighter;
                break;
            }
        }
    }
};

TEST(Belief, APersonIsNeverTakenForTheClassicRules) {
    Witness w;
    Weighing a, b;
    a.witness = b.witness = &w;
    play_watched(a, b, w, 31, 4);
    const long inconsistent = a.inconsistent + b.inconsistent;
    EXPECT_GT(inconsistent, 200);
    EXPECT_EQ(a.zero + b.zero, 0);
    // Not every time: a trade can also make the other side's answers look
    // sounder by the judgement of what they win and spend.
    EXPECT_GT(a.lighter + b.lighter, inconsistent * 9 / 10) << a.lighter + b.lighter << " of " << inconsistent;
}

}  // namespace
