// The pause for any key or a left click, and the hot keys it serves.
//
// A window opened from the pause lets the pause go on once it has closed. A
// window that did so by calling getch() itself would nest one call deeper
// for every hot key the pause serves, and a user holding a hot key down
// could overflow the stack. So the window calls continue_wait() instead,
// which only raises a flag, and returns; getch sees the flag and goes round
// its loop again, starting afresh by emptying the keyboard buffer (which
// drops a key that closed the window). The stack stays as deep as one
// window whatever the number of hot keys, and the caller of getch still
// sees the pause end only with a plain key or a left click.
#include "toolkit/wait.h"

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "toolkit/hooks.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/waits.h"

namespace {

// Raised by a window opened from the pause that has just closed.
bool go_on = false;

}  // namespace

void continue_wait() { go_on = true; }

void reset_waits() {
    go_on = false;
    WAITING = Wait::None;
    HOOKS = {};
}

void getch() {
    WaitScope scope(Wait::Getch);
    do {
        // Cleared before every round, so that a flag left over from a window
        // opened outside any pause cannot prolong this one.
        go_on = false;
        flush_keys();
        mouse_show(1);
        wait_input_scan(1);  // a right click has opened the menu
        // After a window opened by a right click that lets the pause go on,
        // the next round empties the buffer before any key counts.
        if (!go_on && bioskey(1)) Scan();
    } while (go_on);
    mouse_show(0);
}

void Scan() {
    switch (bioskey(0) / 256) {
        case scan::ESC: HOOKS.menu(1); break;
        case scan::F1: HOOKS.help(1); break;
        case scan::F2: HOOKS.new_player(1); break;
        case scan::F3: HOOKS.sound(1); break;
        case scan::F4: HOOKS.top_ten(1); break;
        case scan::F10: HOOKS.exit(1); break;
        default: break;  // any other key is used up
    }
}
