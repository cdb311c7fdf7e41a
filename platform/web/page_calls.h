// The calls into the page (library_qor.js, over the page's own script
// qor_page.js, which owns the canvas, the events, the audio context and the
// browser's storage).
#pragma once

#include <cstdint>

extern "C" {
// Hooks the canvas and the events up; 0 when the page has no canvas.
int qor_web_open();
// Back to text: the canvas gives way to the text the program printed.
void qor_web_close();
// Puts the dirty part (x, y, w, h) of the 640 x 350 RGBA frame at `rgba` on the canvas.
void qor_web_present(const std::uint8_t* rgba, int x, int y, int w, int h);
void qor_web_cursor(int shown);
// Milliseconds since the page started, with fractions.
double qor_web_now();
// Takes up to `max` queued events of 5 ints each into `out`; returns how many.
int qor_web_events(std::int32_t* out, int max);
// Gives the thread back to the browser for up to `ms` (an event ends it
// early); for_input: the program waits for the user, not for time to pass.
void qor_web_sleep(int ms, int for_input);
// From game time at_ms on, a square wave of hz (0: silence); late: the
// switching comes later than the game asked (the program got its time late).
void qor_web_tone(double at_ms, unsigned hz, int enabled, int late);
// Writes the game directory to the browser's storage; returns once written:
// 1, or 0 when the browser refused the write or the tab lost the records.
int qor_web_sync_storage();
// The sound switch in the page's settings: 1 on, 0 off, -1 never switched.
int qor_web_kept_sound();
// Keeps the sound switch (1 on, 0 off) in the page's settings.
void qor_web_keep_sound(int on);
// The program will not write the browser's storage again: the page lets
// another tab of the site have it.
void qor_web_release_storage();
// Whether a match is under way (1) or not (0, the title and the sign-in):
// the page starts the game anew in another language only while none is.
void qor_web_match(int under_way);
}

namespace plat::web {

// The kinds of event the page queues, with their four numbers.
enum Event : int {
    KEY_DOWN = 1,   // HID usage, modifiers, repeat, the character typed (Unicode, 0: none)
    KEY_UP = 2,     // HID usage
    MOUSE_MOVE = 3, // x, y on the 640 x 350 screen
    MOUSE_BUTTON = 4,  // x, y, the bit of the button, down
    BLUR = 5,       // the page lost the keyboard
    TEXT = 6,       // a character with no key press of its own (an on-screen keyboard, an input method)
    RESTART = 7,    // the page starts the game anew (another language): the program leaves, unless a match is under way
};

}  // namespace plat::web
