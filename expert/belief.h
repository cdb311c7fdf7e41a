// Deals of the hidden cards that agree with everything a seat has seen: the
// other hand, in the cell order it would have, and the order of the pack.
// Every card the other side laid must have reached its hand by then; where
// the other side plays the classic rules, which are known and have no
// chance in them, its every lead and answer (and every special hand it did
// or did not lay) must be what those rules give on the sampled hand.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "opponent/seat.h"

// The expert's own generator (xorshift64*), apart from the game's.
struct ExpertRng {
    std::uint64_t state;
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ull;
    }
    int below(int n) { return static_cast<int>((next() >> 33) % static_cast<std::uint64_t>(n)); }
};

// One arrangement of the hidden cards.
struct Hidden {
    CardSet other;       // the other hand now, in cell order
    CardCell pack[36];   // the pack from the next card to be dealt
    int pack_n;
};

enum class OtherModel {
    Classic,  // the other seat plays the classic rules: filter by them
    Unknown,  // only the rules of the deal constrain the cards
    // A person: every arrangement the rules allow, weighted by how likely
    // the other side's leads and answers are on it for a player who mostly
    // plays soundly, or not (a mixture that the deal's play itself settles).
    Person,
};

struct SampleBudget {
    int samples;    // arrangements wanted
    int proposals;  // at most this many drawn to find them
    // Called now and then while drawing (none: not at all); it may not look
    // at the table and does not change what is drawn.
    void (*step)() = nullptr;
};

struct Belief {
    std::vector<Hidden> hidden;
    std::vector<double> weight;  // of each arrangement, all 1 but for the Person model
    int proposals = 0;  // drawn
    int kept = 0;       // that agreed with every choice seen
    int carried = 0;    // of those, carried on from the seat's last turn
    // Where the other seat plays the classic rules: the other side's cards
    // in the order dealt (`slots` of them) of each arrangement kept, and the
    // view they agree with, for the seat's next turn in the deal.
    std::vector<std::array<CardCell, 36>> dealt;
    int slots = 0;
    SeatView seen{};
};

// With `last`, the belief of the seat's last turn: where this turn follows
// it in the same deal, its arrangements are carried on first (each dealt
// the cards given since, and kept if it still agrees with everything seen),
// and fresh ones are drawn only for the rest of the samples, with the same
// share of the proposals.
Belief sample_hidden(const SeatView& view, OtherModel model, SampleBudget budget, ExpertRng& rng,
                     const Belief* last = nullptr);

// True when the other side's cards, `dealt` in the order they were dealt to
// it (n of them, every give of the deal so far), could have given everything
// the view shows: the filter that sample_hidden applies to its proposals.
bool agrees_with(const SeatView& view, OtherModel model, const CardCell* dealt, int n);

// The weight the Person model gives the other side's cards `dealt` (as for
// agrees_with): 0 when the rules exclude them, else how plausible its leads
// and answers are on them, never 0.
double person_weight(const SeatView& view, const CardCell* dealt, int n);
