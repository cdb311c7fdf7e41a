// One seat's view of the table and the policy that plays from it. A policy
// sees what that seat may know and nothing else: its hand, the trump, the
// cards on the table, the cards gone, the scores and penalty points, the
// pack's size, whose turn it is and the deal's tricks so far. The other hand
// and the order of the pack never reach it.
#pragma once

#include <cstdint>

#include "state/globals.h"
#include "rules/cardset.h"
#include "rules/table.h"

// A set of cards as bits, bit rank * 4 + suit.
using CardMask = std::uint64_t;
inline CardMask card_bit(CardCell c) { return CardMask{1} << (c.rank * 4 + c.suit); }
inline constexpr CardMask ALL_CARDS = (CardMask{1} << 36) - 1;
CardMask mask_of(const CardSet& set);
// The cards of `m` in bit order into `out` (room for 36); how many.
int cards_in(CardMask m, CardCell* out);

// A trick of the deal as either seat saw it: its own hand before the lead
// (the other's is not shown).
struct SeenTrick {
    int leader;  // 0 the human's seat, 1 the computer's
    i16 qorv;    // the special hand's code, 0 for an ordinary lead
    CardSet led, answer;
    int taker;
    i16 kolvo;   // cards left in the pack during the trick
    CardSet own_hand;
};

struct SeatView {
    int seat;        // 0 the human's seat, 1 the computer's
    bool leading;    // else answering `led`
    CardSet hand;    // its hand in cell order
    CardSet led;     // answering: the cards led, in their cells
    i16 lead_qorv;   // answering: the special hand's code of the lead, else 0
    i16 trump;
    i16 kolvo;       // cards not yet dealt
    CardMask gone;   // the cards of the deal's finished tricks
    i16 score[2];    // card points of the deal by seat, -1 before its first trick
    i16 penalty[2];  // penalty points of the match by seat
    i16 koef;        // the stake multiplier of this deal
    i16 first_lead;  // the seat that led the deal's first trick
    SeenTrick trick[18];
    int tricks;

    // Cards this seat has not seen: the other hand and the pack.
    CardMask unseen() const;
};

// The view of `seat` at its turn: leading when the table holds no lead.
// Without `history` the deal's tricks are left out (a policy that does not
// look at them is spared the copy).
SeatView seat_view(const TableRef& t, int seat, bool leading, bool history = true);

// What a policy lays, and the hand it keeps in the cell order it wants.
struct Move {
    CardSet laid;
    CardSet kept;
};

class Policy {
public:
    virtual ~Policy() = default;
    // Every card of `laid` of one suit, at least one.
    virtual Move lead(const SeatView& view) = 0;
    // As many cards as were led; laid.cell[t] stands against led.cell[t].
    virtual Move answer(const SeatView& view) = 0;
    // Whether its choices look at the deal's tricks (SeatView::trick).
    virtual bool sees_history() const { return true; }
};

// The classic computer: the fixed rules of choose_lead and choose_answer.
class ClassicPolicy final : public Policy {
public:
    Move lead(const SeatView& view) override;
    Move answer(const SeatView& view) override;
    bool sees_history() const override { return false; }
};
