// The one loop of Input::wait (backend.h) for a backend whose source comes
// as events: the backend gives its events one at a time and a sleep that an
// event cuts short; what a wait takes and when it ends are handover's rules.
// The events behind an input stay queued for the next wait, in every backend.
// The source is a template parameter, not a virtual base: the page's build
// then instruments for suspension only the source's own functions.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

#include "platform/handover.h"
#include "platform/key_translator.h"

namespace plat {

// What one sleep of a wait is for: from `now` until `wake` at the latest (a
// moment of the wait's own, of the keys or of the feeder), in a wait that
// ends at `deadline`.
struct SleepAsk {
    std::int64_t now, wake, deadline;
    bool for_input;  // the program waits for the user, not for time to pass
    int ms() const { return handover::sleep_ms(now, wake); }
};

// What a backend gives the loop:
//   now_ms()                the backend's clock;
//   next_event()            hands the next queued event over through
//                           handover; false when none is queued;
//   between_events(now, &wake)  nothing is queued: shows what the wait has
//                           changed, and may lower wake to a moment of its own;
//   sleep(ask)              gives up the thread as asked; an event ends it early;
//   pause(ms)               lets ms pass whatever comes meanwhile;
//   after_wait()            the wait is over.
template <class S>
concept EventSource = requires(S& s, std::int64_t now, std::int64_t* wake, const SleepAsk& ask, int ms) {
    { s.now_ms() } -> std::convertible_to<std::int64_t>;
    { s.next_event() } -> std::same_as<bool>;
    s.between_events(now, wake);
    s.sleep(ask);
    s.pause(ms);
    s.after_wait();
};

// One Input::wait on the source: its events until `deadline` or, when
// until_input, until the first input; the feeder gets its turn after
// `feed_pause_ms` without input.
template <EventSource S>
void run_wait(S& source, KeyTranslator& keys, std::int64_t deadline, bool until_input, std::int64_t feed_pause_ms) {
    handover::begin(source.now_ms(), until_input);
    for (;;) {
        if (until_input && handover::input()) break;
        if (handover::held()) {
            // The rest of a delay passes with the events left queued.
            if (!until_input) {
                if (int ms = handover::sleep_ms(source.now_ms(), deadline); ms > 0) source.pause(ms);
            }
            break;
        }
        // One event at a time, so that the events behind an input stay
        // queued for the next wait.
        if (source.next_event()) continue;
        const std::int64_t now = source.now_ms();
        keys.tick(now);
        handover::keys(keys);
        if (until_input && handover::input()) break;
        std::int64_t wake = deadline;
        source.between_events(now, &wake);
        if (now >= deadline) break;
        if (handover::feed(now, until_input, feed_pause_ms, &wake)) break;
        if (auto due = keys.due()) wake = std::min(wake, *due);
        source.sleep(SleepAsk{now, wake, deadline, until_input});
    }
    source.after_wait();
}

}  // namespace plat
