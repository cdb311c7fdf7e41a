// Special hands: the laying of a special hand as the lead of the trick by
// whoever holds it (which hands are special, and who lays: rules/play.h).
#include "engine/qorv.h"

#include "display/table.h"
#include "engine/computer.h"
#include "engine/human.h"
#include "platform/tone.h"
#include "rules/play.h"
#include "rules/table.h"
#include "state/trace.h"
#include "toolkit/wait.h"

i16 IfQorv() {
    TableRef t = game_table();
    const QorvPlay play = find_qorv(t);
    if (play.code == 0) return 0;

    // The label is the turn of the side due to lead, whoever's hand is laid.
    const int move = MOVE;
    turn_label(move, 10);
    if (move == 0 && play.side == 0) getch();

    lay_qorv(t, play);
    if (play.side == 0) {
        trace_lead(0, YOURMOVE, play.code, play.code);
        OutYour();
        OutYourMove();
    } else {
        trace_lead(1, MYMOVE, play.code, play.code);
        OutMy();
        OutMyMove();
    }
    if (move == 0 && SND == 1) {
        play_tone(300, 100, 20);
    }
    if (play.side == 0) MyMove2();
    else YourMove2();

    turn_label(move, 9);
    return 1;
}
