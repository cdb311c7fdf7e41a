#include "platform/bios.h"

#include <algorithm>
#include <deque>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/dos.h"
#include "platform/recorder.h"

namespace {

// The keyboard buffer: as small as the BIOS one, and like it, a key that
// finds it full is dropped.
constexpr std::size_t KEY_BUFFER = 16;
std::deque<std::uint16_t> keys;

// The mouse driver's state.
struct Driver {
    bool absent = false;
    int x = SCREEN_W / 2, y = SCREEN_H / 2;   // clamped position
    int raw_x = SCREEN_W / 2, raw_y = SCREEN_H / 2;
    int xmin = 0, xmax = SCREEN_W - 1, ymin = 0, ymax = SCREEN_H - 1;
    int buttons = 0;
    int hide_count = 1;  // the cursor shows when this is 0
};
Driver drv;

bool cursor_shown() { return !drv.absent && drv.hide_count == 0; }

void update_cursor() {
    if (auto* p = plat::backend().pointer) p->show_cursor(cursor_shown(), drv.x, drv.y);
}

// Clamps the position into the range; true when that moved it.
bool clamp_position() {
    int nx = std::clamp(drv.raw_x, drv.xmin, drv.xmax);
    int ny = std::clamp(drv.raw_y, drv.ymin, drv.ymax);
    bool moved = nx != drv.x || ny != drv.y;
    drv.x = nx;
    drv.y = ny;
    return moved;
}

// Keys dropped unread leave no copy behind either.
void clear_keys() {
    std::fill(keys.begin(), keys.end(), std::uint16_t{0});
    keys.clear();
}

void warp_to_position() {
    drv.raw_x = drv.x;
    drv.raw_y = drv.y;
    if (auto* p = plat::backend().pointer) p->warp(drv.x, drv.y);
    update_cursor();
}

}  // namespace

int bioskey(int cmd) {
    if (cmd == 0) {
        while (keys.empty()) dos::idle();
        std::uint16_t k = keys.front();
        // A key taken leaves no copy behind (it may be a password's).
        keys.front() = 0;
        keys.pop_front();
        plat::recorder::key_taken(k);
        return k;
    }
    if (cmd == 1) {
        if (keys.empty()) return 0;
        plat::recorder::key_peeked(keys.front());
        return keys.front();
    }
    return 0;
}

void flush_keys() {
    clear_keys();
    plat::recorder::keys_flushed();
}

void mouse_driver(MouseRegs& r) {
    // An absent driver answers nothing: a reset leaves ax as it was, 0.
    if (drv.absent) return;
    switch (r.ax) {
        case 0: {
            bool was_shown = cursor_shown();
            drv.xmin = 0; drv.xmax = SCREEN_W - 1; drv.ymin = 0; drv.ymax = SCREEN_H - 1;
            drv.hide_count = 1;
            if (was_shown) update_cursor();
            r.ax = -1;
            r.bx = 2;
            break;
        }
        case 1:
            if (drv.hide_count > 0 && --drv.hide_count == 0) update_cursor();
            break;
        case 2:
            if (drv.hide_count++ == 0) update_cursor();
            break;
        case 3:
            r.bx = drv.buttons;
            r.cx = drv.x;
            r.dx = drv.y;
            plat::recorder::buttons_read(r.bx, r.cx, r.dx);
            break;
        case 4:
            drv.raw_x = r.cx;
            drv.raw_y = r.dx;
            clamp_position();
            warp_to_position();
            break;
        case 7:
        case 8: {
            int lo = std::min(r.cx, r.dx), hi = std::max(r.cx, r.dx);
            if (r.ax == 7) { drv.xmin = lo; drv.xmax = hi; }
            else { drv.ymin = lo; drv.ymax = hi; }
            if (clamp_position()) warp_to_position();
            break;
        }
        case 15:  // the backends report the pointer in pixels: no ratio to apply
            break;
        default:
            break;
    }
}

namespace plat {

void set_mouse_absent(bool absent) { drv.absent = absent; }

void key_arrived(std::uint16_t code) {
    if (keys.size() < KEY_BUFFER) keys.push_back(code);
}

void pointer_moved(int x, int y) {
    drv.raw_x = x;
    drv.raw_y = y;
    if (clamp_position()) update_cursor();
}

void buttons_changed(int mask) { drv.buttons = mask & 3; }

MouseView mouse_view() { return {drv.x, drv.y, cursor_shown()}; }

void reset_input_state() {
    clear_keys();
    plat::recorder::keys_flushed();
    bool absent = drv.absent;
    drv = Driver{};
    drv.absent = absent;
}

}  // namespace plat
