// The computer's choices as functions of the cards alone, without drawing:
// MyMove1 and MyMove2 feed them the globals and apply what they return.
#pragma once

#include "rules/cardset.h"

// What the computer leads: every card of one suit, taken out of the hand.
struct LeadChoice {
    CardSet laid;  // in hand order
    CardSet kept;  // the rest of the hand, closed up
};

// `your` (the human's hand) is looked at only when the pack is empty.
i16 lead_suit(const CardSet& hand, i16 trump, bool pack_empty, const CardSet& your);
LeadChoice choose_lead(const CardSet& hand, i16 trump, bool pack_empty, const CardSet& your);

// How the computer answers the cards led: laid.cell[t] stands against led.cell[t].
struct AnswerChoice {
    bool beats;    // every led card is beaten: the computer takes the trick
    CardSet laid;  // as many cards as were led
    CardSet kept;  // the rest of the hand
};

AnswerChoice choose_answer(const CardSet& led, const CardSet& hand, i16 trump, bool pack_empty);
