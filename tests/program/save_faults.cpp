// The game as the end-to-end tests run it when they interrupt its saves of
// the records: the program itself, with the save seam driven by the
// environment, which the shipped program never reads.
//
// QOR_TEST_SAVE_KILL=N kills the program (SIGKILL, nothing unwinds) at the
// N-th step of the run's saves and recoveries, counted from 1, a write after
// half its bytes; QOR_TEST_SAVE_STOP=N stops it there (SIGSTOP) for the test
// to look at it as it is and kill it; QOR_TEST_SAVE_FAIL=N makes that step
// fail as the system would. Unset, every step runs.
#include <csignal>
#include <cstdlib>

#include "recfiles/safe_save.h"

namespace {

long step_from_environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::strtol(v, nullptr, 10) : 0;
}
const long KILL_AT = step_from_environment("QOR_TEST_SAVE_KILL");
const long FAIL_AT = step_from_environment("QOR_TEST_SAVE_FAIL");
const long STOP_AT = step_from_environment("QOR_TEST_SAVE_STOP");
long steps_run = 0;

}  // namespace

// These take the place of the program's own seam, which lets every step run.
SaveFault save_fault(SaveStep, const char*, const char*, std::span<const std::uint8_t>) {
    ++steps_run;
    if (steps_run == STOP_AT) std::raise(SIGSTOP);
    if (steps_run == KILL_AT) return SaveFault::Crash;
    return steps_run == FAIL_AT ? SaveFault::Fail : SaveFault::None;
}

void save_crash_point() { std::raise(SIGKILL); }
