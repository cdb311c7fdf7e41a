// The DOS and C run-time services the game relies on: the speaker, the clock,
// the random generator, program exit and the text screen. They live in
// namespace dos where their names would clash with the C library's.
#pragma once

#include <cstdint>

namespace dos {

// The game's generator: one portable linear congruential generator, so a seed
// deals the same cards on every platform. rand() yields 0..32767.
void srand(unsigned seed);
int rand();

// The generator at its first seed and the game clock at 0, as at program
// start (the clock then follows the backend's from where it stands): for a
// run of the game that starts again in the same process (the tests'
// fixtures, through reset_game).
void reset();

// Seconds since the epoch (the start-up seeds the generator from its low 16 bits).
long time();

// The game clock in milliseconds. delay() advances it by exactly its argument,
// so tone lengths are exact; while the program waits for input it follows the
// real clock (the virtual one under the headless backend).
std::int64_t clock_ms();

// Speaker tone on at hz (0 is taken as off) and off.
void sound(unsigned hz);
void nosound();

// Waits ms milliseconds: the screen is presented first, input that arrives
// meanwhile is kept in the keyboard buffer and the mouse state.
void delay(unsigned ms);

// Gives up the processor until input may have arrived (a key, a mouse button
// changing) or max_ms milliseconds have passed (-1: no limit). Every wait of
// the game that polls the keyboard and the mouse calls it when both had
// nothing, so a waiting program uses no CPU. Presents the screen first.
void idle(int max_ms = -1);

// A long piece of work that the player waits on (the computer thinking), as
// a step of the game clock: begin_work presents the screen first, as a delay
// does; work_step, called between pieces of the work, takes the events that
// came meanwhile as a delay takes them (keys into the keyboard buffer, the
// mouse state, a request to close ends the program), at most every
// WORK_STEP_MS of the backend's clock and without waiting, so the window
// stays alive; end_work sets the game clock to the backend's, as the end of
// a wait for input does, so that what follows is timed from the end of the
// work and no switching of the speaker after it counts as late. On a virtual
// clock the work takes no time and work_step takes nothing.
inline constexpr std::int64_t WORK_STEP_MS = 10;
void begin_work();
void work_step();
void end_work();

// Program exit. exit runs the handlers registered with atexit, newest first,
// and ends the program with the status; abort ends it at once without them.
// Both unwind the stack (they throw ProgramEnd), so run_main must be the
// outermost frame that calls game code.
void atexit(void (*handler)());
[[noreturn]] void exit(int status);
[[noreturn]] void abort();

struct ProgramEnd {
    int status;
    bool run_handlers;
};

// Runs body and turns a ProgramEnd into its exit status, running the atexit
// handlers for exit. A body that returns ends as exit(0).
int run_main(void (*body)());

// printf to the text screen: the format and the arguments are code page 866
// bytes, printed on standard output as UTF-8.
int printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace dos
