// The game in a real window (a virtual X display): a session typed into it
// is recorded, and the recording played headless gives the same game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The processor time a process uses in `seconds` of waiting, per second.
double idle_share(int pid, int seconds) {
    const long before = cpu_ticks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long after = cpu_ticks(pid);
    if (before < 0 || after < 0) return -1;
    return static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

// A waiting game sleeps until something happens: a program that polled
// instead would use the processor all the time, which a count of its
// processor time shows on any machine, however busy.
TEST_F(Window, WaitingUsesNoProcessorTime) {
    fs::path dir = game_dir();
    Child game = spawn({QOR_PROGRAM, "--no-sound", "--seed", "3"}, dir,
                       {"DISPLAY=" + display_,
                        "LSAN_OPTIONS=suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"});
    ASSERT_TRUE(xdotool("search --sync --name qor")) << finish(game, 5).err;
    settle(game.pid);  // the title is up
    // Well above the goal of 0.5 % of a processor, far below a polling loop's 100 %.
    constexpr double MOST = 0.02;
    const double title = idle_share(game.pid, 3);
    EXPECT_GE(title, 0);
    EXPECT_LE(title, MOST) << "the title screen's wait";
    // The sign-in's chooser wakes twice a second to blink its prompt.
    EXPECT_TRUE(xdotool("key --window $(xdotool search --name qor | head -1) Return"));
    settle(game.pid);
    const double chooser = idle_share(game.pid, 3);
    EXPECT_GE(chooser, 0);
    EXPECT_LE(chooser, MOST) << "the sign-in's blinking prompt";
    kill(game.pid, SIGTERM);  // the window's close button: the game leaves
    Result r = finish(game, 20);
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
