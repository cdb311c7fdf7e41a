// The mouse: thin wrappers over the driver (interrupt 33h functions), its
// set-up and the click reader. Without a driver every wrapper but the
// presence test does nothing, so the keyboard alone always suffices.
#include "toolkit/mouse.h"

#include "state/globals.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "toolkit/hooks.h"

namespace {

void call(int function, int cx = 0, int dx = 0) {
    MouseRegs r;
    r.ax = function;
    r.cx = cx;
    r.dx = dx;
    mouse_driver(r);
}

}  // namespace

int mouse_status() {
    MouseRegs r;
    r.ax = 0;
    mouse_driver(r);
    if (r.ax != -1) return 0;
    MOUSE = 1;
    return r.bx;
}

void mouse_show(int on) {
    if (!MOUSE) return;
    // The driver counts hides; passing only changes keeps one request
    // enough to undo any number of repeated ones.
    if (on == SHOW) return;
    SHOW = static_cast<i16>(on);
    call(on ? 1 : 2);
}

void mouse_window(int left, int top, int right, int bottom) {
    if (!MOUSE) return;
    call(7, left, right);
    call(8, top, bottom);
}

// A click counts when its button comes up: while any button is down this
// waits. The click is the button that was down in the last reading before
// the release, the left one when both were.
int mouse_position(int& left, int& right, int& x, int& y) {
    left = right = 0;
    if (!MOUSE) return 0;
    int click = 0;
    for (;;) {
        if (right == 1) click = 2;
        if (left == 1) click = 1;
        MouseRegs r;
        r.ax = 3;
        mouse_driver(r);
        x = r.cx;
        y = r.dx;
        left = r.bx & 1;
        right = (r.bx >> 1) & 1;
        if (!left && !right) break;
        dos::idle();
    }
    left = click == 1;
    right = click == 2;
    return click;
}

void set_position(int x, int y) {
    if (!MOUSE) return;
    call(4, x, y);
}

void mouse_speed(int h, int v) {
    if (!MOUSE) return;
    call(15, h, v);
}

void InitMouse() {
    mouse_window(9, 9, 630, 340);
    set_position(320, 160);
    mouse_speed(8, 16);
    // Shown once and hidden again, so that the driver's count and SHOW agree.
    mouse_show(1);
    mouse_show(0);
}

int MouseScan(int mode) {
    if (!MOUSE) return 0;
    int left, right, x, y;
    int click = mouse_position(left, right, x, y);
    if (click == 2) {
        if (mode == 1) HOOKS.menu(1);
        else if (mode == 3) HOOKS.exit(2);
    }
    return click;
}
