// The keyboard service and the mouse driver as the game calls them.
#pragma once

#include <cstdint>

// bioskey(0) waits for a key and takes it from the buffer; bioskey(1) tells
// without waiting whether one is there (its code, or 0). A key code is
// scan code * 256 + character code: PC/XT scan codes by physical key position
// (so commands work on any layout), characters in code page 866; a character
// typed as Alt + decimal digits on the numeric keypad has scan code 0. The
// keys the game names are in platform/keys.h.
int bioskey(int cmd);

// Empties the keyboard buffer: keys typed ahead are dropped. Every wait that
// begins by emptying the buffer calls this (rather than reading the keys off
// itself), so a recording of the run knows which keys were seen and which
// were dropped.
void flush_keys();

// The mouse driver, called as the game called its interrupt: the function
// number in ax, arguments and results in ax, bx, cx, dx.
//   0 reset:          ax = -1 when a driver answers (else 0), bx = buttons (2)
//   1 show cursor, 2 hide cursor
//   3 position:       bx = buttons (bit 0 left, bit 1 right), cx = x, dx = y
//   4 set position:   cx = x, dx = y
//   7 x range:        cx = min, dx = max;  8 y range: cx = min, dx = max
//  15 mickey ratio:   cx = across, dx = down (per 8 pixels); accepted, and
//                     changes nothing, since positions arrive in pixels
// Coordinates are pixels of the 640 x 350 screen. A pointer outside a newly
// set range is moved onto its edge, as the user sees it.
struct MouseRegs {
    int ax = 0, bx = 0, cx = 0, dx = 0;
};
void mouse_driver(MouseRegs& regs);

namespace plat {
// Makes the driver not answer function 0, as on a machine without a mouse.
void set_mouse_absent(bool absent);
}  // namespace plat
