#include "platform/dos.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/cp866.h"
#include "platform/format.h"

namespace dos {
namespace {

// The example generator of the C standard: portable and the same everywhere.
std::uint32_t rand_state = 1;

// The game clock. It advances by exactly the length of every delay, so that
// tones are as long as the game asks; it catches up with the backend's clock
// when the program has waited for input or has fallen well behind.
std::int64_t game_clock = 0;
constexpr std::int64_t MAX_LAG_MS = 30;

std::vector<void (*)()> handlers;

// The backend's clock when a piece of work last took its events.
std::int64_t work_stepped = 0;

// True when the game clock had to jump.
bool catch_up(std::int64_t lag_allowed) {
    std::int64_t real = plat::backend().clock->now_ms();
    if (real <= game_clock + lag_allowed) return false;
    game_clock = real;
    return true;
}

// A switching of the speaker at the game clock; it is late when the clock
// had fallen behind and jumped (a delay that ended late, a long piece of
// work), not after a wait for input, which catches up by itself.
void switch_speaker(unsigned hz) {
    bool late = catch_up(MAX_LAG_MS);
    plat::speaker_set(game_clock, hz, late);
}

}  // namespace

void srand(unsigned seed) { rand_state = seed; }

void reset() {
    rand_state = 1;
    game_clock = 0;
}

int rand() {
    rand_state = rand_state * 1103515245u + 12345u;
    return static_cast<int>((rand_state / 65536u) % 32768u);
}

long time() { return static_cast<long>(std::time(nullptr)); }

std::int64_t clock_ms() {
    catch_up(MAX_LAG_MS);
    return game_clock;
}

void sound(unsigned hz) { switch_speaker(hz); }

void nosound() { switch_speaker(0); }

void delay(unsigned ms) {
    plat::present_screen();
    std::int64_t until = clock_ms() + ms;
    plat::backend().input->wait(until, false);
    game_clock = until;
}

void idle(int max_ms) {
    plat::present_screen();
    std::int64_t deadline = max_ms < 0 ? std::numeric_limits<std::int64_t>::max()
                                       : clock_ms() + max_ms;
    plat::backend().input->wait(deadline, true);
    catch_up(0);
}

void begin_work() {
    plat::present_screen();
    work_stepped = plat::backend().clock->now_ms();
}

void work_step() {
    const std::int64_t now = plat::backend().clock->now_ms();
    if (now - work_stepped < WORK_STEP_MS) return;
    work_stepped = now;
    plat::backend().input->wait(now, false);
}

void end_work() { catch_up(0); }

void atexit(void (*handler)()) { handlers.push_back(handler); }

void exit(int status) { throw ProgramEnd{status, true}; }

void abort() { throw ProgramEnd{134, false}; }

int run_main(void (*body)()) {
    int status = 0;
    bool run_handlers = true;
    try {
        body();
    } catch (const ProgramEnd& end) {
        status = end.status;
        run_handlers = end.run_handlers;
    }
    // A handler that calls exit itself ends the handlers' run there.
    while (run_handlers && !handlers.empty()) {
        auto h = handlers.back();
        handlers.pop_back();
        try {
            h();
        } catch (const ProgramEnd& end) {
            status = end.status;
            run_handlers = end.run_handlers;
        }
    }
    handlers.clear();
    plat::speaker_set(game_clock, 0, false);
    return status;
}

int printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const std::optional<std::string> buf = plat::vformat(fmt, ap);
    va_end(ap);
    if (!buf) return -1;
    const int n = static_cast<int>(buf->size());
    std::string out = cp866::to_utf8(*buf);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return n;
}

}  // namespace dos
