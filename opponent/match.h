// A whole match played off the globals, on a table of its own, by a policy
// in each seat: the same rule functions as the game's loop, in the same
// order, with the deals drawn from a generator of the match's own.
#pragma once

#include <cstdint>

#include "opponent/seat.h"
#include "rules/play.h"
#include "rules/table.h"

// The game's generator, one per match: the same sequence as dos::rand()
// from the same seed.
struct Lcg {
    std::uint32_t state;
    int next() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state / 65536u) % 32768u);
    }
    int below(int n) { return next() % n; }
};

// What a match does, for a trace or a tally; every call has a default that
// does nothing.
class MatchWatcher {
public:
    virtual ~MatchWatcher() = default;
    virtual void shuffled(const TableRef&) {}
    virtual void deal_started(const TableRef&) {}
    virtual void given(const TableRef&, int /*redeals*/) {}
    virtual void led(const TableRef&, int /*side*/, i16 /*qorv*/) {}
    virtual void answered(const TableRef&, int /*side*/, int /*taker*/) {}
    virtual void trick_taken(const TableRef&, int /*taker*/, i16 /*points*/) {}
    virtual void deal_ended(const TableRef&) {}
    virtual void match_ended(const TableRef&, int /*winner*/) {}
};

// A policy's move that breaks the rules: a lead of no cards or of mixed
// suits, an answer of the wrong size, cards that are not in the hand.
struct IllegalMove {
    int side;
    const char* what;
};

// Plays one deal on t, policy[0] in the human's seat and policy[1] in the
// computer's, and scores it; the next deal is then the other side's to lead.
void play_deal(TableRef& t, Policy* const policy[2], Lcg& rng, MatchWatcher* watch = nullptr);
// Plays deals until a side reaches the match points; returns the winner
// (0 the human's seat), and leaves both penalty counts at 0.
int play_match(TableRef& t, Policy* const policy[2], Lcg& rng, MatchWatcher* watch = nullptr);

// The pieces of a deal, for a play that starts in the middle of one: a lead
// of the side due to lead, answered by the other's policy; an answer of
// `side` to the lead on the table; each settled as the rules say (the human's
// seat lays in hand order, its answer paired with the lead). Then the tricks
// that are left, each from its give, until the deal is over.
void play_lead_move(TableRef& t, Policy* const policy[2], Move m, MatchWatcher* watch = nullptr);
// The lead alone, the answer left to come.
void lay_lead_move(TableRef& t, Move m, MatchWatcher* watch = nullptr);
void play_answer_move(TableRef& t, int side, Move m, MatchWatcher* watch = nullptr);
void play_tricks(TableRef& t, Policy* const policy[2], Lcg& rng, MatchWatcher* watch = nullptr);

// A move of the human's seat as the game lays it: the picked cards in hand
// order, the rest of the hand behind them in order.
Move human_pick(const CardSet& hand, const CardSet& picked);
