// The pop-up windows of ui/ that the hot keys and the right button open over
// the screen (the change of player and the top ten, which the hot keys open
// too, are the records' own: records/newplayer.h, records/topten.h). The
// waits open all of them through HOOKS (toolkit/hooks.h). `again` (for ExON,
// `mode` 1) says the window was opened from the pause of getch: such a window
// calls continue_wait() (toolkit/wait.h) as its last step, so that the pause goes
// on after it has closed. With 0 it just returns.
#pragma once

void Menu(int again);        // Esc, the right button
void Help(int again);        // F1
void SoundOnOff(int again);  // F3
void ExON(int mode);         // F10: the exit query; mode 2 is its title-screen form

// Turns the sound switch over (F3, the menu's line) and tells the platform,
// which may keep it for the next start.
void switch_sound();
