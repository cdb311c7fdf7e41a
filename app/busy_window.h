// The messages of a start that cannot go on, shown in a window of the
// game's own look: a second game in a directory where one already runs, and
// a data file the start-up refuses. Started from a desktop menu there is no
// terminal to read them on, and the system's message box may have no font
// for Cyrillic.
#pragma once

#include <string>

#include "state/texts.h"
#include "toolkit/popup.h"

// The box, on a screen of its own, and its lines in the small font at size
// 5, each centred on x 320: the first two lines, the folder's path (or the
// file's name) between them, and the last.
inline constexpr int BUSY_TOP = 125;
inline constexpr Popup BUSY_BOX{90, BUSY_TOP, 550, 225, 14, 4, 93, BUSY_TOP + 2, 547, 223};
inline constexpr auto BUSY_RUNNING = words("Игра уже запущена в каталоге",
                                           "The game is already running in the folder");
inline constexpr auto BUSY_ADVICE =
    words("Вернитесь к ней или запустите игру в другом каталоге.",
          "Go back to it, or start the game in another folder.");
inline constexpr auto BUSY_ANY_KEY = words("Нажмите любую клавишу", "Press any key");
// A refused file: the first line, then the file's name, then the reason.
inline constexpr auto REFUSED_FILE = words("Игра не может начаться: не принят файл",
                                           "The game cannot start: it refuses the file");

// Opens the window, shows the message naming `dir` (UTF-8) until a key, a
// click or the window's close button, and closes the window again. The
// backend must have been started.
void show_directory_in_use(const std::string& dir);
// The same for a data file the start-up refused: its name and the reason
// (UTF-8), until a key.
void show_file_refused(const std::string& name, const std::string& reason);
