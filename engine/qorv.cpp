// Special hands: the laying of a special hand as the lead of the trick by
// whoever holds it (which hands are special: rules/qorv_hand.cpp).
#include "engine/qorv.h"

#include "state/trace.h"
#include "display/table.h"
#include "opponent/opponent.h"
#include "engine/human.h"
#include "platform/tone.h"
#include "toolkit/wait.h"

namespace {

// Moves cells 0..code-1 of the hand onto the table; with three of four laid the
// card left over goes to the front of the hand.
void lay(CardCell* hand, CardCell* table, i16 code) {
    for (int i = 0; i < code; ++i) {
        table[i] = hand[i];
        hand[i].rank = -1;
    }
    for (int i = code; i < 4; ++i) table[i].rank = -1;
    hand[0] = hand[3];
    hand[3].rank = -1;
    OURK = static_cast<i16>(KMAX - code);
}

}  // namespace

i16 IfQorv() {
    // Both tests run, so either hand may be reordered even if it is not played.
    i16 yours = IfYourQorv();
    i16 mine = IfMyQorv();
    // The side due to lead has priority.
    int side;
    i16 code;
    if (MOVE == 0) {
        side = yours != 0 ? 0 : 1;
        code = yours != 0 ? yours : mine;
    } else {
        side = mine != 0 ? 1 : 0;
        code = mine != 0 ? mine : yours;
    }
    if (code == 0) return 0;

    // The label is the turn of the side due to lead, whoever's hand is laid.
    const int move = MOVE;
    turn_label(move, 10);
    if (move == 0 && side == 0) getch();

    if (side == 0) {
        lay(YOURCARDS, YOURMOVE, code);
        trace_lead(0, YOURMOVE, code, code);
        OutYour();
        OutYourMove();
    } else {
        lay(MYCARDS, MYMOVE, code);
        trace_lead(1, MYMOVE, code, code);
        OutMy();
        OutMyMove();
    }
    if (move == 0 && SND == 1) {
        play_tone(300, 100, 20);
    }
    if (side == 0) MyMove2();
    else YourMove2();

    turn_label(move, 9);
    return 1;
}
