// The message for a player who starts a second game in a directory where
// one already runs, shown in a window of the game's own look: started from a
// desktop menu there is no terminal to read it on, and the system's message
// box may have no font for Cyrillic.
#pragma once

#include <string>

// Opens the window, shows the message naming `dir` (UTF-8) until a key, a
// click or the window's close button, and closes the window again. The
// backend must have been started.
void show_directory_in_use(const std::string& dir);
