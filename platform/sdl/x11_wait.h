// Waiting on the X display's connection itself. SDL's own wait reads the
// connection several times over at every sleep and every poll, whether or
// not anything came, which a wait that wakes ten times a second for a
// blinking prompt pays at each blink; this asks the connection first and
// lets SDL read it only when something is there.
#pragma once

#include <SDL.h>

namespace plat::sdl {

class X11Wait {
public:
    // Takes the display of `window` when it is an X window; otherwise (no
    // window, another video driver) the calls below leave everything to SDL.
    void attach(SDL_Window* window);
    void detach();
    bool attached() const { return display_ != nullptr; }

    // Whether SDL has something to read: events already read off the
    // connection into its queue, or bytes waiting on the connection. After
    // a sleep that ended for its time nobody has read the connection, and
    // the first of the two is all there is to ask.
    bool has_input(bool after_quiet_sleep) const;
    // Sends what is queued for the display, then sleeps until the
    // connection can be read or `ms` have passed (or a signal came): true
    // when it woke for something rather than for the time.
    bool sleep(int ms) const;

private:
    void* display_ = nullptr;  // Display*, kept opaque so no X header spreads
    int fd_ = -1;
};

}  // namespace plat::sdl
