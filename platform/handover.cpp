#include "platform/handover.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/key_translator.h"

namespace plat::handover {
namespace {

struct Change {
    int bits = 0;
    bool down = false;
    std::optional<Spot> at;
};

int buttons = 0;                // as the source has them, handed over or not
bool had_input = false;         // this wait has handed over a key or a change
bool changed = false;           // this wait has handed over a change of the buttons
std::optional<Change> waiting;  // the change held back for the next wait
// When the program began waiting for input with none since (-1: it has had
// some, or not waited yet): the feeder's pause runs from there.
std::int64_t idle_since = -1;

void got_input() {
    had_input = true;
    idle_since = -1;
}

void apply(const Change& c) {
    const int mask = c.down ? (buttons | c.bits) : (buttons & ~c.bits);
    if (mask == buttons) return;
    if (changed) {
        waiting = c;
        return;
    }
    if (c.at) pointer_moved(c.at->x, c.at->y);
    buttons = mask;
    buttons_changed(mask);
    changed = true;
    got_input();
}

}  // namespace

void reset() {
    buttons = 0;
    had_input = false;
    changed = false;
    waiting.reset();
    idle_since = -1;
}

void begin(std::int64_t now, bool until_input) {
    had_input = false;
    changed = false;
    if (until_input && idle_since < 0) idle_since = now;
    if (waiting) {
        Change c = *waiting;
        waiting.reset();
        apply(c);
    }
}

void key(std::uint16_t code) {
    key_arrived(code);
    got_input();
}

void keys(KeyTranslator& from) {
    for (std::uint16_t code : from.take()) key(code);
}

void pointer(int x, int y) { pointer_moved(x, y); }

void button(int bits, bool down, std::optional<Spot> at) { apply({bits, down, at}); }

void quit() { dos::exit(0); }

bool input() { return had_input; }

bool held() { return waiting.has_value(); }

bool feed(std::int64_t now, bool until_input, std::int64_t pause_ms, std::int64_t* wake) {
    Feeder f = feeder();
    if (!until_input || !f) return false;
    if (now >= idle_since + pause_ms) {
        idle_since = now;
        if (f()) {
            idle_since = -1;
            return true;
        }
    }
    if (wake) *wake = std::min(*wake, idle_since + pause_ms);
    return false;
}

int sleep_ms(std::int64_t now, std::int64_t wake) {
    return static_cast<int>(std::clamp<std::int64_t>(wake - now, 0, MAX_SLEEP_MS));
}

}  // namespace plat::handover
