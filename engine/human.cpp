// The human's turn: the pick made with YouInput is checked against the rules
// (refused silently when it breaks them), taken out of the hand and laid; an
// answer is also paired with the lead, judged and settled.
#include "engine/human.h"

#include "display/table.h"
#include "engine/trick.h"
#include "platform/dos.h"
#include "rules/cardset.h"
#include "rules/play.h"
#include "rules/table.h"
#include "state/globals.h"
#include "state/trace.h"
#include "ui/select.h"

namespace {

// Lets the human pick, then closes the picked cells of YOURMOVE up to the
// front (hand order kept) and gathers the unpicked cards of the hand in rest.
// Returns the number picked.
int pick(CardSet& rest) {
    YouInput();
    int n = 0;
    rest = CardSet{};
    for (int j = 0; j < KMAX; ++j) {
        if (YOURMOVE[j].rank != -1) YOURMOVE[n++] = YOURMOVE[j];
        else append(rest, YOURCARDS[j]);
    }
    for (int j = n; j < 4; ++j) YOURMOVE[j].rank = -1;
    return n;
}

}  // namespace

void YourMove1() {
    CardSet rest;
    int n = pick(rest);
    while (!one_suit(YOURMOVE, n)) {
        trace_refused("lead", YOURMOVE, n);
        OutYour();
        n = pick(rest);
    }
    TableRef t = game_table();
    lay_lead(t, 0, take_cells(YOURMOVE, n), rest);
    trace_lead(0, YOURMOVE, n, 0);
    OutYour();
    OutYourMove();
    dos::delay(50);
}

void YourMove2() {
    const int led = KMAX - OURK;
    CardSet rest;
    int n = pick(rest);
    while (n != led) {
        trace_refused("answer", YOURMOVE, n);
        OutYour();
        n = pick(rest);
    }
    TableRef t = game_table();
    const HumanAnswer answer = human_answer(take_cells(MYMOVE, led), take_cells(YOURMOVE, n), TRUMP);
    lay_answer(t, 0, answer.laid, rest);
    OutYour();
    OutYourMove();  // the human's cards on top when he takes
    if (!answer.beats) OutMyMove();  // else the computer's, which take the human's answer
    trace_answer(0, YOURMOVE, n, answer.beats ? 0 : 1);
    settle_trick(answer.beats ? 0 : 1);
}
