// The computer's turn: what its policy chooses, laid on the table and drawn;
// an answer is judged and the trick settled as the human's is.
#include "engine/computer.h"

#include "display/table.h"
#include "engine/levels.h"
#include "engine/trick.h"
#include "opponent/seat.h"
#include "rules/play.h"
#include "rules/table.h"
#include "state/trace.h"
#include "toolkit/mouse.h"

namespace {

// Set by set_computer_policy; none: the level's.
Policy* POLICY = nullptr;

}  // namespace

void set_computer_policy(Policy* policy) { POLICY = policy; }

Policy& computer_policy() { return POLICY != nullptr ? *POLICY : level_policy(LEVEL); }

void MyMove1() {
    // Narrowing the pointer's range pulls a pointer lying over the human's
    // hand up to row 249, out of the way of the cards; then the normal range.
    mouse_window(9, 9, 630, 249);
    mouse_window(9, 9, 630, 340);

    TableRef t = game_table();
    const Move lead = computer_policy().lead(seat_view(t, 1, true));
    lay_lead(t, 1, lead.laid, lead.kept);

    OutMy();
    OutMyMove();
    trace_lead(1, MYMOVE, lead.laid.n, 0);
}

void MyMove2() {
    const int led = KMAX - OURK;
    TableRef t = game_table();
    const Move answer = computer_policy().answer(seat_view(t, 1, false));
    lay_answer(t, 1, answer.laid, answer.kept);
    const bool beats = answer_beats(YOURMOVE, MYMOVE, led, TRUMP);

    // The taker's row is drawn last so that its cards lie on top.
    OutMy();
    OutMyMove();
    if (!beats) OutYourMove();
    trace_answer(1, MYMOVE, led, beats ? 1 : 0);
    settle_trick(beats ? 1 : 0);
}
