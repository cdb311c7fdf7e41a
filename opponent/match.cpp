/*
 * Plays deals until the match is over, and within each deal repeats give, lead and answer until
 * the deal is over. The state lives in the TableRef; a policy gets a SeatView of it and returns a
 * Move, which is checked against the hand before it is laid. Shuffles and trumps draw on one Lcg,
 * so the order of the draws matters. The watcher may be null.
 */
#include "opponent/match.h"

#include "rules/scoring.h"

namespace {

bool same_card(CardCell a, CardCell b) { return a.rank == b.rank && a.suit == b.suit; }

bool holds(const CardSet& set, CardCell c) {
    for (int i = 0; i < set.n; ++i)
        if (same_card(set.cell[i], c)) return true;
    return false;
}

// laid and kept together are exactly the hand, each card once.
void check_split(int side, const CardSet& hand, const Move& m) {
    if (m.laid.n + m.kept.n != hand.n) throw IllegalMove{side, "laid and kept are not the hand"};
    // The count alone would pass a hand of four split 2 and 2 with one card named twice; the bits
    // already seen catch the repeat.
    CardMask seen = 0;
    for (const CardSet* s : {&m.laid, &m.kept})
        for (int i = 0; i < s->n; ++i) {
            const CardMask b = card_bit(s->cell[i]);
            if (!holds(hand, s->cell[i]) || (seen & b)) throw IllegalMove{side, "a card not in the hand"};
            seen |= b;
        }
}

void shuffle(TableRef& t, Lcg& rng, MatchWatcher* watch) {
    shuffle_pack(t.pack0, t.pack, [&](int n) { return rng.below(n); });
    if (watch) watch->shuffled(t);
}

void give(TableRef& t, Lcg& rng, MatchWatcher* watch) {
    int redeals = 0;
    // A true result means this give does not stand: the pack is shuffled again and the give
    // restarted until one does.
    while (deal_pairs(t)) {
        shuffle(t, rng, watch);
        restart_give(t);
        ++redeals;
    }
    if (watch) watch->given(t, redeals);
}

void answer_lead(TableRef& t, Policy* const policy[2], int side, MatchWatcher* watch) {
    Policy& p = *policy[side];
    play_answer_move(t, side, p.answer(seat_view(t, side, false, p.sees_history())), watch);
}

void lead(TableRef& t, Policy* const policy[2], MatchWatcher* watch) {
    const int side = t.move;
    Policy& p = *policy[side];
    play_lead_move(t, policy, p.lead(seat_view(t, side, true, p.sees_history())), watch);
}

}  // namespace

// Picked cards that are not in the hand drop out silently, so callers run check_split first.
Move human_pick(const CardSet& hand, const CardSet& picked) {
    Move m{};
    for (int i = 0; i < hand.n; ++i) append(holds(picked, hand.cell[i]) ? m.laid : m.kept, hand.cell[i]);
    return m;
}

void play_answer_move(TableRef& t, int side, Move m, MatchWatcher* watch) {
    const CardSet hand = take_cells(side == 0 ? t.yourcards : t.mycards, t.kmax);
    // The leader's ourk is what he keeps, so with kmax 4 and ourk 1 three cards were led.
    const CardSet led = take_cells(side == 0 ? t.mymove : t.yourmove, t.kmax - t.ourk);
    check_split(side, hand, m);
    if (m.laid.n != led.n) throw IllegalMove{side, "an answer of the wrong size"};
    // The order the policy chose is dropped for this seat: the cards go back to hand order, then
    // human_answer pairs them with the lead before answer_beats compares the rows.
    if (side == 0) {
        m = human_pick(hand, m.laid);
        m.laid = human_answer(led, m.laid, t.trump).laid;
    }
    lay_answer(t, side, m.laid, m.kept);
    const int taker = answer_beats(led.cell, m.laid.cell, m.laid.n, t.trump) ? side : 1 - side;
    if (watch) watch->answered(t, side, taker);
    const i16 points = take_trick(t, taker);
    if (watch) watch->trick_taken(t, taker, points);
}

void play_lead_move(TableRef& t, Policy* const policy[2], Move m, MatchWatcher* watch) {
    lay_lead_move(t, m, watch);
    answer_lead(t, policy, 1 - t.move, watch);
}

void lay_lead_move(TableRef& t, Move m, MatchWatcher* watch) {
    const int side = t.move;
    const CardSet hand = take_cells(side == 0 ? t.yourcards : t.mycards, t.kmax);
    check_split(side, hand, m);
    if (m.laid.n == 0 || !one_suit(m.laid.cell, m.laid.n))
        throw IllegalMove{side, "a lead of no cards or of mixed suits"};
    if (side == 0) m = human_pick(hand, m.laid);
    lay_lead(t, side, m.laid, m.kept);
    if (watch) watch->led(t, side, 0);
}

void play_tricks(TableRef& t, Policy* const policy[2], Lcg& rng, MatchWatcher* watch) {
    while (!deal_over(t)) {
        give(t, rng, watch);
        // A special hand leads by itself, without asking its side's policy; the other side still
        // answers through its own.
        if (t.kmax >= 3) {
            const QorvPlay q = find_qorv(t);
            if (q.code != 0) {
                lay_qorv(t, q);
                if (watch) watch->led(t, q.side, q.code);
                answer_lead(t, policy, 1 - q.side, watch);
                continue;
            }
        }
        lead(t, policy, watch);
    }
}

void play_deal(TableRef& t, Policy* const policy[2], Lcg& rng, MatchWatcher* watch) {
    start_deal(t);
    // The shuffle draws before the trump does; swapping them would change the deals a seed gives.
    shuffle(t, rng, watch);
    t.trump = static_cast<i16>(rng.below(4));
    if (watch) watch->deal_started(t);
    play_tricks(t, policy, rng, watch);
    score_deal(t);
    if (watch) watch->deal_ended(t);
    pass_first_lead(t);
}

int play_match(TableRef& t, Policy* const policy[2], Lcg& rng, MatchWatcher* watch) {
    do play_deal(t, policy, rng, watch);
    while (!match_over(t));
    // Read before clear_match wipes the penalty points that decide it.
    const int winner = match_winner(t);
    if (watch) watch->match_ended(t, winner);
    clear_match(t);
    return winner;
}
