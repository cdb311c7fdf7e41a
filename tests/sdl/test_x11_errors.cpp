// Errors from the X display: an event sent to a window already gone is let
// pass, since SDL's wake-up of its own wait may reach the display after the
// game has closed its window; any other error still reaches the handler
// there was before. Runs on a virtual display of its own.
#include "platform/sdl/x11_errors.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

std::vector<int> seen;  // the request codes the earlier handler was given

int earlier_handler(Display*, XErrorEvent* e) {
    seen.push_back(e->request_code);
    return 0;
}

class XErrors : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "needs Xvfb";
        // The server picks a free display itself and writes its number to
        // the pipe: no two tests can take the same one.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        server_ = fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "320x200x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = XOpenDisplay((":" + number).c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    // A window made and destroyed again: its number names nothing now.
    Window vanished() {
        Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(display_, w);
        XSync(display_, False);
        return w;
    }
    pid_t server_ = -1;
    Display* display_ = nullptr;
};

TEST_F(XErrors, AnEventToAVanishedWindowPassesAndOtherErrorsGoOn) {
    seen.clear();
    XSetErrorHandler(earlier_handler);
    plat::sdl::pass_over_events_to_vanished_windows();
    plat::sdl::pass_over_events_to_vanished_windows();  // twice changes nothing

    const Window gone = vanished();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.format = 32;
    XSendEvent(display_, gone, False, NoEventMask, &event);
    XSync(display_, False);
    EXPECT_TRUE(seen.empty()) << "the wake-up's error reached the earlier handler";

    XMapWindow(display_, gone);
    XSync(display_, False);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], X_MapWindow);
}

}  // namespace
