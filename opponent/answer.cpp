// MyMove2: the computer answers the human's cards and the trick is collected.
#include "state/trace.h"
#include "display/table.h"
#include "rules/trick.h"
#include "opponent/choose.h"
#include "opponent/opponent.h"

namespace {


}  // namespace

void MyMove2() {
    const int led = KMAX - OURK;
    AnswerChoice answer =
        choose_answer(take_cells(YOURMOVE, led), take_cells(MYCARDS, KMAX), TRUMP, KOLVO == 0);

    put_cells(answer.laid, MYMOVE);
    put_cells(answer.kept, MYCARDS);

    // The taker's row is drawn last so that its cards lie on top.
    OutMy();
    OutMyMove();
    if (answer.beats) {
        trace_answer(1, MYMOVE, led, 1);
        take_tone(100);
        MyWin();
        MOVE = 1;
    } else {
        OutYourMove();
        trace_answer(1, MYMOVE, led, 0);
        take_tone(600);
        YourWin();
        MOVE = 0;
    }
}
