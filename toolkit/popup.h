// The pattern every small window follows: the rectangle under it is saved
// before it is drawn and put back exactly when it closes, so windows opened
// over windows close in the reverse order and leave the screen as it was.
#pragma once

#include <functional>

#include "platform/bios.h"
#include "platform/dos.h"
#include "state/globals.h"
#include "toolkit/mouse.h"

// A window's place and colours: its rectangle, the fill, and the inner frame
// (colour and rectangle) inside the outer frame of colour 3.
struct Popup {
    int l, t, r, b;
    int fill;
    int frame;  // NO_FRAME: the window has the outer frame alone
    int il, it, ir, ib;
};
inline constexpr int NO_FRAME = -1;

// Takes the buffer for the window's rectangle. Without a buffer the screen
// under the window could not be put back: std::bad_alloc goes up to main,
// which ends the program with "out of memory".
void take_buffer(const Popup& w, Image& saved);
// Draws the box: fill, both frames, the small font at size 5 and the frame's
// colour for the contents.
void draw_box(const Popup& w);
// Hides the cursor, saves the rectangle into the buffer and draws the box.
void open_box(const Popup& w, Image& saved);
// Hides the cursor, puts the saved rectangle back and shows the cursor. The
// buffer is kept, for a window that is drawn again over the same place.
void put_back(const Popup& w, const Image& saved);
// Gives the buffer back (any image block: the shutdown gives back the others).
void free_buffer(Image& saved);

// take_buffer and open_box; put_back and free_buffer.
void open_popup(const Popup& w, Image& saved);
void close_popup(const Popup& w, Image& saved);

// Waits until a key is in the keyboard buffer (left there) or the mouse
// reports a click; returns the click code (0 for a key, 1 left, 2 right) and
// the position of the click. It neither empties the buffer nor shows the
// cursor: each window does both in its own order first.
int wait_input(int& x, int& y);
// The same wait with the click read by MouseScan(mode), which first opens
// the window of `mode` when the click is a right one; returns the click code.
int wait_input_scan(int mode);
// The same wait as wait_input with a prompt blinking: blink(true) at once,
// then blink(false), blink(true)... every `period_ms` of the game clock.
int wait_input_blinking(int& x, int& y, int period_ms, const std::function<void(bool)>& blink);

// What a window does once it is drawn, before its wait: it stands 100 ms,
// shows the cursor and forgets the keys pressed before it. (Inline, as the
// wait below: the page's build instruments every function that is on the
// stack at a wait.)
[[gnu::always_inline]] inline void ready_for_answer() {
    dos::delay(100);
    mouse_show(1);
    flush_keys();
}

// The wait of a message window once it is drawn: after the window's 100 ms
// pause, with the cursor shown and the keyboard emptied, until a key or a
// click. The key is left in the buffer: the card selection takes it as its
// next input, a pause drops it as it goes on. Returns the click code.
[[gnu::always_inline]] inline int wait_message() {
    ready_for_answer();
    int x = 0, y = 0;
    return wait_input(x, y);
}

// The answer to a yes/no query whose window is drawn: after the window's
// 100 ms pause, with the cursor shown and the keyboard emptied, Y or a left
// click inside x_lo..x_hi, y_lo..y_hi is yes; N, Esc, a right click or a left
// click elsewhere is no; other keys are ignored.
bool answer_yes_no(int x_lo, int x_hi, int y_lo, int y_hi);
