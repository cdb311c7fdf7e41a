// The pop-up pattern shared by the windows, and the waits they all poll.
#include "toolkit/popup.h"

#include <cstdint>
#include <new>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "toolkit/mouse.h"

void take_buffer(const Popup& w, Image& saved) { saved.assign(imagesize(w.l, w.t, w.r, w.b), 0); }

void draw_box(const Popup& w) {
    setfillstyle(SOLID_FILL, w.fill);
    bar(w.l, w.t, w.r, w.b);
    setcolor(3);
    rectangle(w.l, w.t, w.r, w.b);
    // Without an inner frame the drawing colour stays 3, so the contents take the outer frame's
    // colour.
    if (w.frame != NO_FRAME) {
        setcolor(w.frame);
        rectangle(w.il, w.it, w.ir, w.ib);
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
}

void open_box(const Popup& w, Image& saved) {
    // The cursor must go first, or getimage would save its pixels and put_back would later paint
    // them back.
    mouse_show(0);
    getimage(w.l, w.t, w.r, w.b, saved);
    draw_box(w);
}

void put_back(const Popup& w, const Image& saved) {
    mouse_show(0);
    putimage(w.l, w.t, saved, COPY_PUT);
    mouse_show(1);
}

void free_buffer(Image& saved) {
    saved.clear();
    // clear() alone keeps the capacity; this asks for the memory itself to be released.
    saved.shrink_to_fit();
}

void open_popup(const Popup& w, Image& saved) {
    take_buffer(w, saved);
    open_box(w, saved);
}

void close_popup(const Popup& w, Image& saved) {
    put_back(w, saved);
    free_buffer(saved);
}

namespace {

// The poll of every wait for any input: the keyboard first, then the mouse
// through read_click; with neither, the backend sleeps until input arrives.
template <class ReadClick>
int poll_input(ReadClick read_click) {
    for (;;) {
        // bioskey(1) only looks, so the key stays for the caller to read; x and y then hold no
        // click.
        if (bioskey(1)) return 0;
        const int click = read_click();
        if (click != 0) return click;
        dos::idle();
    }
}

}  // namespace

int wait_input(int& x, int& y) {
    return poll_input([&x, &y] {
        int left, right;
        return mouse_position(left, right, x, y);
    });
}

int wait_input_scan(int mode) {
    return poll_input([mode] { return MouseScan(mode); });
}

int wait_input_blinking(int& x, int& y, int period_ms, const std::function<void(bool)>& blink) {
    bool on = true;
    std::int64_t next = dos::clock_ms();
    for (;;) {
        // The sleep ends at the next change of the prompt at the latest.
        const std::int64_t now = dos::clock_ms();
        // The first pass always blinks, since next starts at the current time. Counting the next
        // change from now rather than from the missed one avoids a burst of catch-up blinks after
        // a held button has kept mouse_position from returning.
        if (now >= next) {
            blink(on);
            on = !on;
            next = now + period_ms;
        }
        if (bioskey(1)) return 0;
        int left = 0, right = 0;
        const int click = mouse_position(left, right, x, y);
        if (click != 0) return click;
        dos::idle(static_cast<int>(next - now));
    }
}

bool answer_yes_no(int x_lo, int x_hi, int y_lo, int y_hi) {
    ready_for_answer();
    for (;;) {
        int x = 0, y = 0;
        const int click = wait_input(x, y);
        // A click settles the query at once, and the area's edges count as inside.
        if (click != 0) return click == 1 && x >= x_lo && x <= x_hi && y >= y_lo && y <= y_hi;
        // The key has to be removed here, or an ignored one would end each following wait_input
        // immediately. The scan code is the high byte: Esc, 0x011B, gives 1.
        const int scan = bioskey(0) / 256;
        if (scan == scan::Y || scan == scan::N || scan == scan::ESC) return scan == scan::Y;
    }
}
