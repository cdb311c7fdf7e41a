// The rules of Input::wait (backend.h), kept here once for every backend: a
// backend turns what its source gives (a window's events, a page's, a
// script's lines) into keys, pointer moves and changes of the mouse buttons
// and hands them over through these functions, which pass them on to the
// keyboard buffer and the mouse driver and keep count of what a wait has had.
#pragma once

#include <cstdint>
#include <optional>

namespace plat {

class KeyTranslator;

namespace handover {

// With a feeder playing on a real clock, the pause it leaves at each wait so
// a person can follow the game; on a virtual clock it leaves none.
inline constexpr std::int64_t FEED_PAUSE_MS = 150;
// The longest single sleep: a wait without a deadline still wakes now and then.
inline constexpr std::int64_t MAX_SLEEP_MS = 10000;

// A position on the screen, in its pixels.
struct Spot {
    int x, y;
};

// Forgets the buttons held down, a change held back and the start of the
// feeder's pause: for a backend that starts.
void reset();

// A wait begins at `now` on the backend's clock. A change of the buttons
// held back in the wait before is handed over first.
void begin(std::int64_t now, bool until_input);

// A key code into the keyboard buffer. It counts as input.
void key(std::uint16_t code);
// Every code the translator has made since it was last asked, in order.
void keys(KeyTranslator& from);
// The pointer has moved; no input.
void pointer(int x, int y);
// The buttons `bits` (bit 0 left, bit 1 right) went down or up, with the
// pointer at `at` when the source knows where. A change that leaves the
// buttons as they are is nothing. The first change of a wait is handed over,
// the pointer moved to `at` first, and counts as input; a later one is held
// back for the next wait, so that a press and its release are never seen as
// one reading. While one is held back the backend takes no more events, so
// that none overtakes it.
void button(int bits, bool down, std::optional<Spot> at = std::nullopt);

// A request to close the program: ends it with dos::exit(0).
[[noreturn]] void quit();

// Whether this wait has handed over input (a key or a change of the buttons).
bool input();
// Whether a change of the buttons is held back for the next wait.
bool held();

// In a wait for input that has had none, gives the feeder its turn once
// `pause_ms` have passed since the program began waiting without input; true
// when it handed input over. Otherwise, with a feeder set, lowers *wake (when
// given) to the moment its turn comes.
bool feed(std::int64_t now, bool until_input, std::int64_t pause_ms, std::int64_t* wake = nullptr);

// How long to sleep from now towards wake: never below 0, never above MAX_SLEEP_MS.
int sleep_ms(std::int64_t now, std::int64_t wake);

}  // namespace handover
}  // namespace plat
