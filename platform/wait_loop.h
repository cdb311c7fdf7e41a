// The one loop of Input::wait (backend.h) for a backend whose source comes
// as events: the backend gives its events one at a time and a sleep that an
// event cuts short; what a wait takes and when it ends are handover's rules.
// The events behind an input stay queued for the next wait, in every backend.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace plat {

class KeyTranslator;

// What one sleep of a wait is for: from `now` until `wake` at the latest (a
// moment of the wait's own, of the keys or of the feeder), in a wait that
// ends at `deadline`.
struct SleepAsk {
    std::int64_t now, wake, deadline;
    bool for_input;  // the program waits for the user, not for time to pass
    int ms() const;  // how long, by handover::sleep_ms
};

struct EventSource {
    virtual ~EventSource() = default;
    // Hands the next queued event over through handover; false when none is queued.
    virtual bool next_event() = 0;
    // Nothing is queued: the backend shows what the wait has changed, and
    // may lower *wake to a moment of its own.
    virtual void between_events(std::int64_t now, std::int64_t* wake) {
        (void)now;
        (void)wake;
    }
    // Gives up the thread as asked; an event ends the sleep early.
    virtual void sleep(const SleepAsk& ask) = 0;
    // Lets ms pass whatever comes meanwhile.
    virtual void pause(int ms) = 0;
    // The wait is over.
    virtual void after_wait() {}
};

// One Input::wait on the source: its events until `deadline` on the clock or,
// when until_input, until the first input; the feeder gets its turn after
// `feed_pause_ms` without input.
void run_wait(Clock& clock, KeyTranslator& keys, EventSource& source, std::int64_t deadline, bool until_input,
              std::int64_t feed_pause_ms);

}  // namespace plat
