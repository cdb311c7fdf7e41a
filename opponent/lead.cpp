// MyMove1: the computer leads a trick.
#include "state/trace.h"
#include "display/table.h"
#include "opponent/choose.h"
#include "opponent/opponent.h"
#include "toolkit/mouse.h"

void MyMove1() {
    // Narrowing the pointer's range pulls a pointer lying over the human's
    // hand up to row 249, out of the way of the cards; then the normal range.
    mouse_window(9, 9, 630, 249);
    mouse_window(9, 9, 630, 340);

    LeadChoice lead =
        choose_lead(take_cells(MYCARDS, KMAX), TRUMP, KOLVO == 0, take_cells(YOURCARDS, KMAX));

    OURK = static_cast<i16>(lead.kept.n);
    put_cells(lead.laid, MYMOVE);
    put_cells(lead.kept, MYCARDS);

    OutMy();
    OutMyMove();
    trace_lead(1, MYMOVE, lead.laid.n, 0);
}
