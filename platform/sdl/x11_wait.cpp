#include "platform/sdl/x11_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace plat::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

void X11Wait::attach(SDL_Window* window) {
    detach();
    if (!window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
}

void X11Wait::detach() {
    display_ = nullptr;
    fd_ = -1;
}

bool X11Wait::has_input(bool after_quiet_sleep) const {
    if (!display_) return true;
    if (XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0) return true;
    if (after_quiet_sleep) return false;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) != 0;
}

bool X11Wait::sleep(int ms) const {
    if (!display_) return true;
    Display* d = static_cast<Display*>(display_);
    XFlush(d);
    // Events read off the connection by the last request that awaited a
    // reply stay in Xlib's queue, where poll cannot see them.
    if (XEventsQueued(d, QueuedAlready) > 0) return true;
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, ms);
    return r != 0;  // readable, hung up, or cut short by a signal
}

#else

void X11Wait::attach(SDL_Window*) {}
void X11Wait::detach() {}
bool X11Wait::has_input(bool) const { return true; }
bool X11Wait::sleep(int) const { return true; }

#endif

}  // namespace plat::sdl
