// MyMove2: the computer answers the human's cards and the trick is collected.
#include "app/trace.h"
#include "display/table.h"
#include "engine/trick.h"
#include "opponent/choose.h"
#include "opponent/opponent.h"
#include "platform/tone.h"

namespace {

// The take tone, the same pair as the human's answer uses.
void TakeTone(unsigned hz) {
    if (SND == 0) return;
    play_tone(hz, 100, 20);
}

}  // namespace

void MyMove2() {
    const int led = KMAX - OURK;
    AnswerChoice answer =
        ChooseAnswer(TakeCells(YOURMOVE, led), TakeCells(MYCARDS, KMAX), TRUMP, KOLVO == 0);

    PutCells(answer.laid, MYMOVE);
    PutCells(answer.kept, MYCARDS);

    // The taker's row is drawn last so that its cards lie on top.
    OutMy();
    OutMyMove();
    if (answer.beats) {
        trace_answer(1, MYMOVE, led, 1);
        TakeTone(100);
        MyWin();
        MOVE = 1;
    } else {
        OutYourMove();
        trace_answer(1, MYMOVE, led, 0);
        TakeTone(600);
        YourWin();
        MOVE = 0;
    }
}
