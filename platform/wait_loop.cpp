#include "platform/wait_loop.h"

#include <algorithm>

#include "platform/handover.h"
#include "platform/key_translator.h"

namespace plat {

int SleepAsk::ms() const { return handover::sleep_ms(now, wake); }

void run_wait(Clock& clock, KeyTranslator& keys, EventSource& source, std::int64_t deadline, bool until_input,
              std::int64_t feed_pause_ms) {
    handover::begin(clock.now_ms(), until_input);
    for (;;) {
        if (until_input && handover::input()) break;
        if (handover::held()) {
            // The rest of a delay passes with the events left queued.
            if (!until_input) {
                if (int ms = handover::sleep_ms(clock.now_ms(), deadline); ms > 0) source.pause(ms);
            }
            break;
        }
        // One event at a time, so that the events behind an input stay
        // queued for the next wait.
        if (source.next_event()) continue;
        const std::int64_t now = clock.now_ms();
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
