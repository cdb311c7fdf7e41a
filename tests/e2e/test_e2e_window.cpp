// The game in a real window (a virtual X display): a session typed into it
// is recorded, and the recording played headless gives the same game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/x_display.h"

namespace {

using namespace e2e;

// A virtual X display of its own for each test.
class Window : public XDisplay {};

TEST_F(Window, ASessionTypedIntoItReplaysHeadlessToTheSameGame) {
    fs::path played = game_dir("_played"), replayed = game_dir("_replayed");
    Child game = spawn({QOR_PROGRAM, "--seed", "21", "--no-sound", "--record", "r.txt", "--trace",
                        "w.jsonl"},
                       played,
                       {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"});
    ASSERT_TRUE(xdotool("search --sync --name qor")) << finish(game, 5).err;

    // Keys sent to the window as a person would type them, with pauses long
    // enough for each screen to be up; whatever the game made of them is in
    // the recording.
    const char* window = "$(xdotool search --name qor | head -1)";
    // The last key closes the window, which xdotool may report as an error.
    auto key = [&](const std::string& k, bool last = false) {
        bool sent = xdotool("key --window " + std::string(window) + " " + k);
        EXPECT_TRUE(sent || last) << k;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    auto type = [&](const std::string& s) {
        EXPECT_TRUE(xdotool("type --delay 120 --window " + std::string(window) + " " + s));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    key("Return");  // the title screen
    key("Return");  // a new player
    type("Ivan");
    key("Return");
    type("pw");
    key("Return");
    key("Return");
    key("Return");
    // Leaving; asked again while the window stays, for a slow machine may
    // have dropped keys that came while it was still drawing.
    for (int i = 0; i < 10 && xdotool("search --name qor"); ++i) {
        key("F10", true);
        key("y", true);
    }
    Result a = finish(game, 20);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_NE(a.out.find(closing_line()), std::string::npos);

    const std::string recording = read(played / "r.txt");
    EXPECT_EQ(recording.rfind("seed 21\n", 0), 0u) << recording;
    EXPECT_NE(recording.find("key F10\n"), std::string::npos) << recording;

    fs::copy_file(played / "r.txt", replayed / "r.txt");
    Result b = qor(replayed, {"--script", "r.txt", "--trace", "h.jsonl"});
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(read(replayed / "h.jsonl"), read(played / "w.jsonl"));
    EXPECT_GE(lines(played / "w.jsonl").size(), 3u);
}

// Without a display the windowed program says so in one line, points to
// --headless and ends at once, before it shows anything of the game: it
// neither plays on unseen nor waits for a window that never comes.
TEST(NoDisplay, SaysSoInOneLineAndEnds) {
    // A display number no server listens on.
    int n = 200 + getpid() % 50;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
    const std::string nobody = ":" + std::to_string(n);
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string named;  // what the message says was asked for
    } cases[] = {
        {"no display set", {"DISPLAY=", "WAYLAND_DISPLAY="}, "DISPLAY и WAYLAND_DISPLAY не заданы"},
        {"a display no server answers", {"DISPLAY=" + nobody, "WAYLAND_DISPLAY="}, "DISPLAY=" + nobody},
        {"a Wayland display that is not there", {"DISPLAY=", "WAYLAND_DISPLAY=qor-none-0"}, "WAYLAND_DISPLAY=qor-none-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = game_dir();
        std::vector<std::string> env = c.env;
        // SDL's own choice, as a player has it; where the console's screen
        // could be opened (KMS), the displays alone.
        env.push_back(fs::exists("/dev/dri") ? "SDL_VIDEODRIVER=x11,wayland" : "SDL_VIDEODRIVER=");
        // What the desktop's libraries leave behind is not the game's.
        env.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" QOR_SOURCE_DIR
                      "/tests/e2e/window_leaks.supp");
        Result r = run({QOR_PROGRAM}, dir, env, 20);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "") << "nothing of the game is shown";
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_EQ(r.err.rfind("qor: не удалось открыть окно (", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("SDL: "), std::string::npos) << "SDL's reason: " << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    }
    // In English when English is asked for.
    Result r = run({QOR_PROGRAM, "--lang", "en"}, game_dir(),
                   {"DISPLAY=", "WAYLAND_DISPLAY=",
                    fs::exists("/dev/dri") ? "SDL_VIDEODRIVER=x11,wayland" : "SDL_VIDEODRIVER=",
                    "LSAN_OPTIONS=print_suppressions=0:suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"},
                   20);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind("qor: no window could be opened (DISPLAY and WAYLAND_DISPLAY are not set; SDL: ", 0), 0u)
        << r.err;
    EXPECT_TRUE(r.err.ends_with("); --headless runs the game without one\n")) << r.err;
}

// The processor time a process has used so far, in clock ticks (user and
// system); -1 when it cannot be read.
long cpu_ticks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    long utime = -1, stime = -1;
    for (int i = 3; fields >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) {
            stime = std::stol(f);
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// Waits (up to 10 s) until a quarter of a second passes in which the process
// uses no processor time: whatever it was drawing is done, even on a slow or
// busy machine.
void settle(int pid) {
    for (int i = 0; i < 40; ++i) {
        const long before = cpu_ticks(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (cpu_ticks(pid) == before) return;
    }
}

// A process's threads as the scheduler counts them: processor time in ns
// (clock ticks where the kernel keeps no finer count), the times a thread
// was woken or put off, and how many threads there are.
struct Usage {
    double cpu_s = 0;
    long wakes = 0;
    int threads = 0;
};

Usage usage(int pid) {
    Usage u;
    bool fine = true;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(tasks, ec)) {
        ++u.threads;
        std::ifstream sched(task.path() / "schedstat");
        long long ns = -1;
        if (!(sched >> ns)) fine = false;
        else u.cpu_s += static_cast<double>(ns) / 1e9;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                u.wakes += std::stol(line.substr(line.find(':') + 1));
        }
    }
    if (!fine) u.cpu_s = static_cast<double>(cpu_ticks(pid)) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return u;
}

// What `seconds` of waiting cost the process, per second, and its threads
// at the end.
struct IdleCost {
    double cpu = -1;    // processor s/s
    double wakes = -1;  // per s
    int threads = 0;
};

IdleCost idle_cost(int pid, int seconds) {
    const Usage before = usage(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Usage after = usage(pid);
    if (after.threads == 0) return {};
    return {(after.cpu_s - before.cpu_s) / seconds, static_cast<double>(after.wakes - before.wakes) / seconds,
            after.threads};
}

// The waits the game spends most time in, in the order a player meets them.
struct Waits {
    IdleCost title, signin, name, password, select;
    int most_threads_in_deal = 0;  // seen while the deal was dealt
};

// A waiting game sleeps until something happens: a program that polled
// instead would use the processor all the time, and an audio device left
// playing silence wakes a thread of its own a hundred times a second. Counts
// of processor time and wakes show either on any machine, however busy.
class WindowWaits : public Window {
protected:
    Waits waits(const std::vector<std::string>& options, const std::vector<std::string>& env) {
        Waits w;
        fs::path dir = game_dir();
        std::vector<std::string> argv = {QOR_PROGRAM, "--seed", "3", "--trace", "t.jsonl"};
        argv.insert(argv.end(), options.begin(), options.end());
        std::vector<std::string> environment = {
            "DISPLAY=" + display_, "LSAN_OPTIONS=suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"};
        environment.insert(environment.end(), env.begin(), env.end());
        Child game = spawn(argv, dir, environment);
        EXPECT_TRUE(xdotool("search --sync --name qor")) << finish(game, 5).err;
        const std::string window = "$(xdotool search --name qor | head -1)";
        auto key = [&](const std::string& k) {
            EXPECT_TRUE(xdotool("key --window " + window + " " + k)) << k;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        };
        settle(game.pid);  // the title is up
        w.title = idle_cost(game.pid, 3);
        key("Return");  // the sign-in's chooser wakes twice a second to blink its prompt
        settle(game.pid);
        w.signin = idle_cost(game.pid, 3);
        key("Return");  // a new player: the name field blinks its cursor
        w.name = idle_cost(game.pid, 3);
        EXPECT_TRUE(xdotool("type --delay 120 --window " + window + " Ivan"));
        key("Return");  // the password field, blinking alike
        w.password = idle_cost(game.pid, 3);
        EXPECT_TRUE(xdotool("type --delay 120 --window " + window + " pw"));
        key("Return");
        // Through the pauses as the deal begins until the cards are dealt,
        // with the pack's clicks and the hand's beeps.
        for (int i = 0; i < 40 && events(lines(dir / "t.jsonl"), "give").empty(); ++i) {
            if (i % 4 == 0) key("Return");
            w.most_threads_in_deal = std::max(w.most_threads_in_deal, usage(game.pid).threads);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_FALSE(events(lines(dir / "t.jsonl"), "give").empty()) << "the cards were not dealt";
        // The card selection, once the sounds are over and the speaker has
        // rested: back to the threads the title had.
        for (int i = 0; i < 200 && usage(game.pid).threads > w.title.threads; ++i) {
            w.most_threads_in_deal = std::max(w.most_threads_in_deal, usage(game.pid).threads);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        settle(game.pid);
        w.select = idle_cost(game.pid, 3);
        kill(game.pid, SIGTERM);  // the window's close button: the game leaves
        Result r = finish(game, 20);
        EXPECT_EQ(r.status, 0) << r.err;
        return w;
    }
};

TEST_F(WindowWaits, WaitingUsesNoProcessorTime) {
    const Waits silent = waits({"--no-sound"}, {});
    const Waits sound = waits({}, {"SDL_AUDIODRIVER=dummy"});
    struct Place {
        const char* name;
        IdleCost Waits::*wait;
        double most_cpu;  // s/s
    } places[] = {
        {"the title screen", &Waits::title, 0.001},
        // Its blinking costs a little.
        {"the sign-in's blinking prompt", &Waits::signin, 0.02},
        {"the name field's blinking cursor", &Waits::name, 0.02},
        {"the password field's blinking cursor", &Waits::password, 0.02},
        {"the card selection", &Waits::select, 0.001},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const IdleCost& quiet = silent.*p.wait;
        const IdleCost& heard = sound.*p.wait;
        EXPECT_GE(quiet.cpu, 0);
        EXPECT_LE(quiet.cpu, p.most_cpu) << "with --no-sound";
        EXPECT_GE(heard.cpu, 0);
        EXPECT_LE(heard.cpu, p.most_cpu) << "with sound";
        // A silent speaker costs what no sound at all costs: no thread of
        // its own and no wake.
        EXPECT_EQ(heard.threads, quiet.threads);
        EXPECT_LE(heard.wakes, quiet.wakes + 5) << "with sound; with --no-sound " << quiet.wakes;
    }
    // The deal's sounds were played on a device that came and went.
    EXPECT_GT(sound.most_threads_in_deal, silent.most_threads_in_deal);
}

}  // namespace
