/*
 * Runs programs as child processes in directories of their own and prepares the record files they
 * read. A run goes through spawn, which sends the output to two hidden files, and then finish,
 * which waits, collects those files and the exit status, and removes them. game_dir builds on
 * scratch to supply a fresh copy of the game's files, and put_records needs the sum file such a
 * copy contains. The helpers share no state but the directory they are given.
 */
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "state/texts.h"
#include "records/password.h"
#include "recfiles/safe_save.h"
#include "recfiles/sav_format.h"
#include "recfiles/sums.h"
#include "platform/cp866.h"

namespace e2e {

// argv must not be empty, and argv[0] is a path, since execv does not search PATH. dir should be
// absolute: the child opens the output files after chdir, and finish opens them from the parent's
// directory. The child leaves by _exit, so the test program's exit handlers and buffered output do
// not run twice.
Child spawn(const std::vector<std::string>& argv, const fs::path& dir,
            const std::vector<std::string>& env) {
    const fs::path out = dir / ".stdout", err = dir / ".stderr";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0) _exit(126);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        // A windowed run keeps the player's settings; a test's run keeps
        // them beside its directory, never in the home of whoever runs it.
        setenv("XDG_CONFIG_HOME", (dir.string() + "_config").c_str(), 1);
        // "NAME=value" sets a variable and "NAME=" removes it. These come after the line above, so
        // a caller can override XDG_CONFIG_HOME as well.
        for (const std::string& kv : env) {
            auto eq = kv.find('=');
            std::string name = kv.substr(0, eq), value = kv.substr(eq + 1);
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails; 127 tells that apart from 126, a failed set-up.
        _exit(127);
    }
    return Child{pid, dir};
}

// Call it once for each child, because it reaps the process. After a timeout r.status keeps its
// default and the output files stay in the directory.
Result finish(const Child& child, int timeout_s) {
    const fs::path out = child.dir / ".stdout", err = child.dir / ".stderr";
    Result r;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    int wstatus = 0;
    rusage usage{};
    for (;;) {
        // WNOHANG returns 0 while the child runs, which lets the loop check the deadline every 5
        // ms; wait4 also reports the memory use of this one child.
        pid_t done = wait4(child.pid, &wstatus, WNOHANG, &usage);
        if (done == child.pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child.pid, SIGKILL);
            // Waits for the killed child, so no zombie is left and its output is final before it
            // is read.
            waitpid(child.pid, &wstatus, 0);
            r.out = read(out);
            r.err = read(err) + "\n(killed: it ran past " + std::to_string(timeout_s) + " s)";
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by a signal is reported as the shell does it: SIGKILL, number 9, gives 137.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.peak_kb = usage.ru_maxrss;
    r.out = read(out);
    r.err = read(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

Result run(const std::vector<std::string>& argv, const fs::path& dir,
           const std::vector<std::string>& env, int timeout_s) {
    return finish(spawn(argv, dir, env), timeout_s);
}

RecordFiles records_in(const fs::path& dir) { return {read(dir / "qor.sav"), read(dir / "qor.sum")}; }

// Returns true once the process is stopped, and false if it has ended, cannot be read or does not
// stop in time.
bool wait_stopped(const Child& child, int timeout_s) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream stat("/proc/" + std::to_string(child.pid) + "/stat");
        std::string s;
        std::getline(stat, s);
        // The program name stands in parentheses and may itself contain spaces or ")", so the last
        // one is sought. In "123 (qor) T" the state is two characters after it.
        const std::size_t paren = s.rfind(')');
        if (paren == std::string::npos || paren + 2 >= s.size()) return false;
        const char state = s[paren + 2];
        if (state == 'T') return true;
        if (state == 'Z') return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Works only inside a running test, whose name it uses. A second call with the same tag in one
// test empties the first directory, so two directories need two tags.
fs::path scratch(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + tag;
    // Parameterised tests have slashes in their names, which would otherwise create nested
    // directories.
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps two test runs at once (two build trees) apart.
    fs::path p = fs::path(::testing::TempDir()) / ("e2e_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

fs::path game_dir(const std::string& tag) {
    fs::path p = scratch(tag);
    for (const char* f : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"})
        fs::copy_file(fs::path(QOR_DIST_DIR) / f, p / f);
    return p;
}

// The sum is taken over the same disk bytes that are written, so the two files agree. The other
// sums are read from the existing qor.sum and kept, so that file must already be there.
void put_records(const fs::path& dir, const PlayerRecord table[10]) {
    std::string sav = disk_bytes(sav_text(table));
    std::ofstream(dir / "qor.sav", std::ios::binary | std::ios::trunc) << sav;
    long sums[4];
    if (!read_sum_file((dir / "qor.sum").c_str(), sums)) ADD_FAILURE() << "no sum file in " << dir;
    sums[SUM_SAV] = keyed_sum_of({reinterpret_cast<const std::uint8_t*>(sav.data()), sav.size()});
    std::ofstream(dir / "qor.sum", std::ios::binary | std::ios::trunc) << disk_bytes(sum_file_text(sums));
}

// name must be at most 20 bytes, or the padding length wraps round. Its bytes are stored
// unconverted.
void put_returning_player(const fs::path& dir, const char* name, const std::string& password) {
    PlayerRecord table[10];
    fill_empty_table(table);
    std::string padded = std::string(name) + std::string(20 - std::strlen(name), ' ');
    std::memcpy(table[0].name, padded.data(), 20);
    // Takes the padded name from the record, so it must come after the copy.
    store_password(table[0].name, password.c_str(), table[0].password);
    table[0].rating = 40;
    table[0].games = 3;
    table[0].wins = 2;
    put_records(dir, table);
}

// args is taken by value, so the program and its flag can be put in front without changing the
// caller's list.
Result qor(const fs::path& dir, std::vector<std::string> args, int timeout_s) {
    args.insert(args.begin(), {QOR_PROGRAM, "--headless"});
    return run(args, dir, {}, timeout_s);
}

fs::path script(const fs::path& dir, const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// A file that cannot be opened gives an empty string, not an error, so records_in and finish do
// not report a missing file.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const fs::path& file) { return qor_test::lines_of(file.string()); }

std::string closing_line() {
    // Code works in place, so it gets a copy and CLOSING stays unchanged for the next call.
    char line[sizeof CLOSING];
    std::memcpy(line, CLOSING, sizeof line);
    Code(line);
    return cp866::to_utf8(line);
}

std::string file_error(const std::string& name) {
    return "\nОшибка в структуре файла '" + name + "' !\n\a";
}

}  // namespace e2e
