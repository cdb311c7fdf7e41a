// What the program does with an error the X display reports.
#pragma once

namespace plat::sdl {

// From now on an event sent to a window that is already gone is let pass;
// every other error goes on to the handler there was before. SDL wakes its
// own wait by sending an event to the window on a second connection to the
// display, and the display may take that event after the window's end when
// the game closes its window at once; the error comes back as SDL closes
// the display, and would end the program there with status 1, before the
// player's settings are written. Called before SDL opens the display: SDL
// keeps the handler it finds and puts it back as it closes the display.
// Harmless where the display is not X.
void pass_over_events_to_vanished_windows();

}  // namespace plat::sdl
