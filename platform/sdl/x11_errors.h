// What the program does with an error the X display reports.
#pragma once

namespace plat::sdl {

// From now on an event sent to a window that is already gone is let pass;
// every other error goes on to the handler there was before. SDL wakes its
// own wait by sending an event to the window on a second connection to the
// display, and the display may take that event after the window's end when
// the game closes its window at once: without this the error would end the
// program, with status 1, as it leaves. Harmless where the display is not X.
void pass_over_events_to_vanished_windows();

}  // namespace plat::sdl
