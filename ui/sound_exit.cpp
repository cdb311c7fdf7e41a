// The sound switch with its message window, and the exit query.
#include "state/globals.h"
#include "state/texts.h"
#include "state/trace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "toolkit/hooks.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "ui/sound_exit.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"
#include "ui/windows.h"

namespace {

// Asks once. Returns only on a no; a yes ends the program with the window
// still on the screen (the shutdown puts the text screen back anyway).
void ask(Image& saved) {
    open_box(EXIT_QUERY, saved);
    outtextxy(320, 174, in_lang(T10, T10_EN));
    // The window's two rightmost columns and two lowest rows count as outside.
    bool yes = answer_yes_no(236, 402, 163, 185);
    if (yes) {
        // A deal scored just before counts as played; a match it decided is
        // booked before the program ends.
        HOOKS.leave_after_scoring();
        trace_exit();
        dos::exit(0);
    }
    put_back(EXIT_QUERY, saved);
}

}  // namespace

void switch_sound() {
    SND = static_cast<i16>((SND + 1) % 2);
    plat::keep_sound(SND == 1);
}

void SoundOnOff(int again) {
    WaitScope scope(Wait::SoundMessage);
    switch_sound();
    Image saved;
    open_popup(SOUND_MESSAGE, saved);
    outtextxy(320, 174, SND == 1 ? SOUND_ON_MESSAGE.c_str() : SOUND_OFF_MESSAGE.c_str());
    wait_message();
    close_popup(SOUND_MESSAGE, saved);
    if (again) continue_wait();
}

// Mode 2, the title screen's form, keeps the title in charge after a no: a
// left click ends the call, a key or a right click asks again. The question
// is asked again in this loop, not by opening a further query through the
// click reader of the title screen (MouseScan(3)) as the title's own wait
// does, so that the stack does not grow with every right click; the window
// has been put back before it is drawn again, so one buffer serves.
void ExON(int mode) {
    WaitScope scope(Wait::ExitQuery);
    Image saved;
    take_buffer(EXIT_QUERY, saved);
    for (;;) {
        ask(saved);
        if (mode != 2) break;
        WaitScope title(Wait::ExitTitle);
        flush_keys();
        int x = 0, y = 0;
        // A key stays in the buffer; the next question's wait drops it.
        if (wait_input(x, y) == 1) break;
    }
    free_buffer(saved);
    if (mode == 1) continue_wait();
}
