// A virtual X display (Xvfb) of its own for a test that runs the game in a
// real window, and xdotool to type into it. Skips where either is missing.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace e2e {

inline bool have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

class XDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        xvfb_dir_ = scratch("_xvfb");
        // Tests run side by side: two may pick the same free number at once.
        // The display is ours only when its lock file names our server.
        for (int n = 90 + getpid() % 50, tries = 0; tries < 50; ++n, ++tries) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists(lock)) continue;
            display_ = ":" + std::to_string(n);
            socket_ = "/tmp/.X11-unix/X" + std::to_string(n);
            xvfb_ = spawn({"/usr/bin/Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                          xvfb_dir_);
            if (owns_display(lock)) return;
            kill(xvfb_.pid, SIGTERM);
            waitpid(xvfb_.pid, nullptr, 0);
            xvfb_ = Child{};
        }
        FAIL() << "Xvfb did not start";
    }
    // Waits until our server is up on its display: the socket is there and
    // the lock file holds our server's process id. False when the server
    // ended (another took the number) or did not come up in 10 s.
    bool owns_display(const std::string& lock) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(xvfb_.pid, nullptr, WNOHANG) == xvfb_.pid) return false;
            std::ifstream in(lock);
            long pid = 0;
            if (fs::exists(socket_) && in >> pid && pid == xvfb_.pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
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

}  // namespace e2e
