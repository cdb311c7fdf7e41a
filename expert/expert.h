// The expert: at each turn it deals the hidden cards many times over in ways
// that agree with everything its seat has seen (expert/belief.h), plays the
// rest of the deal out from each of its candidate moves, and takes the move
// whose deals are worth most in the match (expert/match_value.h). Its
// budgets are counts of deals and draws, never time, and its generator is
// its own: the same view and seed give the same move on any machine.
#pragma once

#include <cstdint>

#include "expert/belief.h"
#include "opponent/seat.h"

struct ExpertBudget {
    int samples = 768;      // deals of the hidden cards each move is played out on
    int proposals = 60000;  // at most this many drawn to find them
};

// What a decision lets its caller do while it takes its time (a window that
// stays alive): `begin` before it, `step` between its pieces, `end` after
// it, also when it is cut short. None of them changes the choice.
struct WorkHooks {
    void (*begin)() = nullptr;
    void (*step)() = nullptr;
    void (*end)() = nullptr;
};

class ExpertPolicy final : public Policy {
public:
    // `other` says how the other seat is thought to play.
    ExpertPolicy(std::uint64_t seed, OtherModel other, ExpertBudget budget = {});
    Move lead(const SeatView& view) override;
    Move answer(const SeatView& view) override;

    void set_work_hooks(WorkHooks hooks) { hooks_ = hooks; }

    // How the last choice went: arrangements drawn, and kept by the filter.
    const Belief& last_belief() const { return belief_; }

private:
    Move choose(const SeatView& view, const Move* candidates, int count);

    ExpertRng rng_;
    OtherModel other_;
    ExpertBudget budget_;
    Belief belief_;
    WorkHooks hooks_;
};

// The candidates of a turn: for a lead, every non-empty set of cards of one
// suit; for an answer, every set of as many cards as were led (laid in the
// order that pairs them with the lead). The kept cards stay in hand order.
int lead_candidates(const SeatView& view, Move* out);    // at most 15
int answer_candidates(const SeatView& view, Move* out);  // at most 6
