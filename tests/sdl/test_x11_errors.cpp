// Errors from the X display: an event sent to a window already gone is let
// pass, since SDL's wake-up of its own wait may reach the display after the
// game has closed its window; any other error still reaches the handler
// there was before. Runs on a virtual display of its own.
#include "platform/sdl/x11_errors.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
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
        name_ = ":" + number;
        display_ = XOpenDisplay(name_.c_str());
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
    std::string name_;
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

// As the game leaves: an event to a window already gone is still unanswered
// on SDL's connection when SDL closes it, after putting back the handler it
// found at its start. The program must end as it would have, not with the
// display library's status 1.
TEST_F(XErrors, ALateErrorAsSdlClosesTheDisplayDoesNotEndTheProgram) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", name_.c_str(), 1);
        plat::sdl::pass_over_events_to_vanished_windows();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(10);
        SDL_Window* w = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) _exit(11);
        Display* d = info.info.x11.display;
        Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(d, gone);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = gone;
        event.xclient.format = 32;
        XSendEvent(d, gone, False, NoEventMask, &event);  // its error is read as the display closes
        SDL_DestroyWindow(w);
        SDL_Quit();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the display library ended the program";
}

}  // namespace
