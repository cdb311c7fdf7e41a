// MyMove1: the computer leads a trick.
#include "app/trace.h"
#include "display/table.h"
#include "opponent/choose.h"
#include "opponent/opponent.h"
#include "ui/mouse.h"

void MyMove1() {
    // Narrowing the pointer's range pulls a pointer lying over the human's
    // hand up to row 249, out of the way of the cards; then the normal range.
    mouse_window(9, 9, 630, 249);
    mouse_window(9, 9, 630, 340);

    LeadChoice lead =
        ChooseLead(TakeCells(MYCARDS, KMAX), TRUMP, KOLVO == 0, TakeCells(YOURCARDS, KMAX));

    OURK = static_cast<i16>(lead.kept.n);
    PutCells(lead.laid, MYMOVE);
    PutCells(lead.kept, MYCARDS);

    OutMy();
    OutMyMove();
    trace_lead(1, MYMOVE, lead.laid.n, 0);
}
