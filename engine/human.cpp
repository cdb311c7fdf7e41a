// The human's turn: the pick made with YouInput is checked against the rules
// (refused silently when it breaks them), taken out of the hand and laid; an
// answer is also paired with the lead and judged.
#include "engine/human.h"

#include "state/globals.h"
#include "state/trace.h"
#include "display/table.h"
#include "rules/pack.h"
#include "rules/trick.h"
#include "platform/dos.h"
#include "ui/select.h"

namespace {

// Lets the human pick, then closes the picked cells of YOURMOVE up to the
// front (hand order kept) and gathers the unpicked cards of the hand in rest.
// Returns the number picked.
int pick(CardCell rest[4]) {
    YouInput();
    int n = 0;
    int m = 0;
    for (int j = 0; j < KMAX; ++j) {
        if (YOURMOVE[j].rank != -1) YOURMOVE[n++] = YOURMOVE[j];
        else rest[m++] = YOURCARDS[j];
    }
    for (int j = n; j < 4; ++j) YOURMOVE[j].rank = -1;
    for (int j = m; j < 4; ++j) rest[j].rank = -1;
    return n;
}

void keep_rest(const CardCell rest[4]) {
    for (int j = 0; j < 4; ++j) YOURCARDS[j] = rest[j];
}

bool one_suit(int n) {
    for (int i = 1; i < n; ++i)
        if (YOURMOVE[i].suit != YOURMOVE[0].suit) return false;
    return true;
}

// Pairs each led card, in the order of MYMOVE, with a card of the answer that
// beats it: the lowest higher card of its suit, else the first trump in hand
// order. Fills paired and returns true when every led card found one.
bool pair_answer(int n, CardCell paired[4]) {
    CardCell unpaired[4];
    int left = n;
    for (int i = 0; i < n; ++i) unpaired[i] = YOURMOVE[i];
    for (int t = 0; t < n; ++t) {
        const CardCell& led = MYMOVE[t];
        int best = -1;
        for (int k = 0; k < left; ++k) {
            if (unpaired[k].suit == led.suit && card_beats(led, unpaired[k]) &&
                (best < 0 || unpaired[k].rank < unpaired[best].rank))
                best = k;
        }
        // No higher card of the suit: whatever still beats is a trump.
        for (int k = 0; best < 0 && k < left; ++k)
            if (card_beats(led, unpaired[k])) best = k;
        if (best < 0) return false;
        paired[t] = unpaired[best];
        for (int k = best; k + 1 < left; ++k) unpaired[k] = unpaired[k + 1];
        --left;
    }
    return true;
}

}  // namespace

void YourMove1() {
    CardCell rest[4];
    int n = pick(rest);
    while (!one_suit(n)) {
        trace_refused("lead", YOURMOVE, n);
        OutYour();
        n = pick(rest);
    }
    keep_rest(rest);
    OURK = static_cast<i16>(KMAX - n);
    trace_lead(0, YOURMOVE, n, 0);
    OutYour();
    OutYourMove();
    dos::delay(50);
}

void YourMove2() {
    const int led = KMAX - OURK;
    CardCell rest[4];
    int n = pick(rest);
    while (n != led) {
        trace_refused("answer", YOURMOVE, n);
        OutYour();
        n = pick(rest);
    }
    keep_rest(rest);

    CardCell paired[4];
    if (pair_answer(n, paired)) {
        for (int i = 0; i < n; ++i) YOURMOVE[i] = paired[i];
        OutYour();
        OutYourMove();  // the human's cards on top: he takes
        trace_answer(0, YOURMOVE, n, 0);
        take_tone(600);
        YourWin();
        MOVE = 0;
    } else {
        // The answer stays in hand order and goes to the computer with the lead.
        OutYour();
        OutYourMove();
        OutMyMove();
        trace_answer(0, YOURMOVE, n, 1);
        take_tone(100);
        MyWin();
        MOVE = 1;
    }
}
