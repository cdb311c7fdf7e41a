// The one pause of the game that waits for any key or a left click and serves
// the hot keys.
#pragma once

void getch();
void Scan();
// Called by a window opened from the pause (argument 1) once it has closed:
// the pause then goes on, starting again by emptying the keyboard buffer.
void continue_wait();
// The toolkit's state as at program start: no wait running (WAITING), no
// pause to go on, no windows in HOOKS.
void reset_waits();
