/*
 * Puts an Xlib error handler in front of the one already installed and swallows one kind of error;
 * built without X11 support, the call does nothing.
 */
#include "platform/sdl/x11_errors.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace plat::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

XErrorHandler before = nullptr;
bool installed = false;

int on_error(Display* display, XErrorEvent* error) {
    // Both must match: a BadWindow from another request still goes on.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return before ? before(display, error) : 0;
}

}  // namespace

void pass_over_events_to_vanished_windows() {
    if (installed) return;  // already in place: chaining to itself would loop
    installed = true;
    before = XSetErrorHandler(on_error);
}
#else
void pass_over_events_to_vanished_windows() {}
#endif

}  // namespace plat::sdl
