// The game in a real window (a virtual X display): a session typed into it
// is recorded, and the recording played headless gives the same game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

// A virtual X display of its own for the test.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        for (int n = 90 + getpid() % 50;; ++n) {
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                display_ = ":" + std::to_string(n);
                socket_ = "/tmp/.X11-unix/X" + std::to_string(n);
                break;
            }
        }
        xvfb_dir_ = scratch("_xvfb");
        xvfb_ = spawn({"/usr/bin/Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                      xvfb_dir_);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(socket_) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(socket_)) << "Xvfb did not start";
    }
    void TearDown() override {
        if (xvfb_.pid > 0) {
            kill(xvfb_.pid, SIGTERM);
            waitpid(xvfb_.pid, nullptr, 0);
        }
    }
    // Runs xdotool on the display; true when it succeeded.
    bool xdotool(const std::string& args) {
        std::string command = "export DISPLAY=" + display_ + "; timeout 20 xdotool " + args + " > /dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    std::string display_, socket_;
    fs::path xvfb_dir_;
    Child xvfb_;
};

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

}  // namespace
