// The steps of a deal as functions of a table (TableRef): nothing here draws, waits or
// reads a global the table does not bind. The game's procedures (Beginning,
// Give, IfQorv, YourMove2, MyMove2, ...) call them on the globals, then draw
// and wait; a simulation calls the same ones on a table of its own.
#pragma once

#include "state/globals.h"
#include "rules/cardset.h"
#include "rules/table.h"

// The selection shuffle: n from 36 down to 1, draw(n) in 0..n-1 picks one of
// the nodes left, which is unlinked and pushed on the new list, so the first
// pick ends at the tail and the last heads it. pack0 and pack take the head.
template <class Draw>
void shuffle_pack(PackNode*& pack0, PackNode*& pack, Draw&& draw) {
    pack = nullptr;
    for (int n = 36; n >= 1; --n) {
        int r = draw(n);
        PackNode** link = &pack0;
        for (int i = 0; i < r; ++i) link = &(*link)->next;
        PackNode* node = *link;
        *link = node->next;
        node->next = pack;
        pack = node;
    }
    pack0 = pack;
}

// The start of a deal before its shuffle: the full pack to deal, the side
// due to lead the first trick, no tricks taken, empty hands.
void start_deal(TableRef& t);

// Tops both hands up in pairs, the human's card first, until each holds four
// or the pack is out; sets kmax. True when this was the first four cards each
// from a full pack and either hand is special: the deal must be shuffled and
// dealt again (then call restart_give after the shuffle).
bool deal_pairs(TableRef& t);
void restart_give(TableRef& t);

// The special-hand code of a hand of kmax cards with the trump: 4 or 3, or 0
// for none; a hand of four with three aces is reordered, the aces first.
i16 qorv_code(CardCell* hand, int kmax, i16 trump);

// The special hand to lay at the start of a trick: both hands are tested
// (either may be reordered), the side due to lead has priority.
struct QorvPlay {
    int side;  // 0 the human, 1 the computer
    i16 code;  // 0: none
};
QorvPlay find_qorv(TableRef& t);
// Lays cells 0..code-1 of the holder's hand as the lead; with three of four
// laid the card left over goes to the front of the hand.
void lay_qorv(TableRef& t, QorvPlay play);

// A lead of one or more cards of one suit (the rules refuse a mix).
bool one_suit(const CardCell* cells, int n);
// Lays a lead chosen by `side`: the cards go to its table row, the rest of
// its hand closes up; ourk becomes the cards kept.
void lay_lead(TableRef& t, int side, const CardSet& laid, const CardSet& kept);

// True when laid[t] beats led[t] for every t below n.
bool card_beats(const CardCell& led, const CardCell& laid, i16 trump);
bool answer_beats(const CardCell* led, const CardCell* laid, int n, i16 trump);

// The pairing of the human's answer: each led card in order takes the lowest
// higher card of its suit among those not yet paired, else the first trump
// in hand order. Fills paired and returns true when every led card found one.
bool pair_answer(const CardCell* led, const CardCell* answer, int n, i16 trump, CardCell* paired);

// What the human's pick of answering cards (in hand order) lays: in pairing
// order when it beats, else as picked. The rules refuse a pick of the wrong
// size before this.
struct HumanAnswer {
    CardSet laid;
    bool beats;
};
HumanAnswer human_answer(const CardSet& led, const CardSet& picked, i16 trump);

// Lays an answer of `side`: its table row and the rest of its hand.
void lay_answer(TableRef& t, int side, const CardSet& laid, const CardSet& kept);

// The settlement of a decided trick, the same for both sides: the taker's
// score leaves -1 at its first trick and takes the points of both rows, and
// the taker leads the next trick. Returns the trick's points.
i16 take_trick(TableRef& t, int taker);

// The pack is used up and both hands are empty.
bool deal_over(const TableRef& t);
// A scored deal is played: the next deal is led by the other side.
void pass_first_lead(TableRef& t);
// After a match is booked: both sides' penalty points back to 0.
void clear_match(TableRef& t);
