// Running the program itself, as a person or a tool would: in a game
// directory of its own, with a script as the keyboard and the mouse, its
// exit status and what it printed read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "state/globals.h"
#include "tests/support/trace_lines.h"

namespace e2e {

namespace fs = std::filesystem;

// Built with AddressSanitizer: it keeps freed memory aside on purpose and
// maps terabytes of shadow, so tests of memory use or contents tell nothing.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SANITIZED = true;
#else
inline constexpr bool SANITIZED = false;
#endif
#else
inline constexpr bool SANITIZED = false;
#endif

// The records file and the sum file of a game directory, as they stand.
struct RecordFiles {
    std::string sav, sum;
    bool operator==(const RecordFiles&) const = default;
};
RecordFiles records_in(const fs::path& dir);

struct Result {
    int status = -1;     // the exit status; -1 when it did not exit by itself in time
    std::string out;     // standard output (the text screen)
    std::string err;     // standard error
    long peak_kb = -1;   // the most memory it held at once (resident, KB)
};

// Runs the program (argv[0] is the file to run) in dir with the environment
// changed by `env` ("NAME=value" sets, "NAME=" with nothing after removes),
// standard input empty; killed after timeout_s seconds. XDG_CONFIG_HOME is
// DIR_config unless env says otherwise, so that no run reads or writes the
// settings of the user who runs the tests.
Result run(const std::vector<std::string>& argv, const fs::path& dir,
           const std::vector<std::string>& env = {}, int timeout_s = 120);

// The same in two halves, for a program that runs while the test acts.
struct Child {
    int pid = -1;
    fs::path dir;
};
Child spawn(const std::vector<std::string>& argv, const fs::path& dir,
            const std::vector<std::string>& env = {});
Result finish(const Child& child, int timeout_s = 120);
// Waits (up to timeout_s) until the child has stopped itself (SIGSTOP);
// false when it exited or ran on instead.
bool wait_stopped(const Child& child, int timeout_s = 30);

// A fresh directory for this test under the test temp directory.
fs::path scratch(const std::string& tag = "");
// A game directory: a copy of the build's distributed data files.
fs::path game_dir(const std::string& tag = "");
// Writes this table into dir's qor.sav and renews qor.sum to match.
void put_records(const fs::path& dir, const PlayerRecord table[10]);
// A table with one returning player, at place 0, of this name and password.
void put_returning_player(const fs::path& dir, const char* name, const std::string& password);
// Runs the built program headless in dir with these arguments.
Result qor(const fs::path& dir, std::vector<std::string> args, int timeout_s = 120);
// Writes a script file into dir and returns its path.
fs::path script(const fs::path& dir, const std::string& name, const std::string& text);

std::string read(const fs::path& file);
std::vector<std::string> lines(const fs::path& file);
// The lines of a trace whose event is ev (tests/support/trace_lines.h).
using qor_test::events;

// The program's closing line (UTF-8) and the message of a refused file.
std::string closing_line();
std::string file_error(const std::string& name);

}  // namespace e2e
