// The end-of-match dialog: another match under the same name, or back to the
// sign-in. A pop-up over the table that puts back what lay under it.
#include "engine/continue.h"


#include "state/globals.h"
#include "state/trace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "records/ranking.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/waits.h"
#include "ui/windows.h"

namespace {

// BAR1 put with XOR marks an item; put again it removes the mark.
void mark_choice(int choice) { putimage(232, 157 + 22 * choice, BAR1, XOR_PUT); }

}  // namespace

int Continue() {
    WaitScope scope(Wait::Continue);
    Image saved;
    take_buffer(CONTINUE_BOX, saved);
    open_box(CONTINUE_BOX, saved);
    setcolor(8);
    outtextxy(320, 162, CONTINUE_PLAY_ON);
    outtextxy(320, 184, CONTINUE_END_GAME);

    int choice = 0;
    mark_choice(choice);
    mouse_show(1);

    for (bool answered = false; !answered;) {
        flush_keys();
        int x = 0, y = 0;
        const int click = wait_input(x, y);
        const int scan = click == 0 ? bioskey(0) / 256 : 0;

        if (click == 1 && x >= 232 && x <= 406) {
            mouse_show(0);
            mark_choice(choice);
            if (y >= 158 && y <= 170) {
                choice = 0;
                answered = true;
            } else if (y >= 180 && y <= 192) {
                choice = 1;
                answered = true;
            }
            mark_choice(choice);
            mouse_show(1);
        }
        if (scan == scan::UP || scan == scan::DOWN) {
            // Two items: both keys switch between them.
            mouse_show(0);
            mark_choice(choice);
            choice = (choice + 1) % 2;
            mark_choice(choice);
            mouse_show(1);
        }
        if (scan == scan::ESC || scan == scan::F10 || click == 2) ExON(0);
        if (scan == scan::SPACE || scan == scan::ENTER) answered = true;
    }

    mouse_show(0);
    putimage(200, 145, saved, COPY_PUT);
    trace_continue(choice == 0);
    if (choice == 1) return 0;

    // The record just filed at NUMBER leaves the table again for the next
    // match, as at sign-in.
    lift_record(NUMBER);
    return 1;
}
