// The start-up checks of the game's files against the sum file.
#pragma once

#include <string>

// Tests qor.sum, cards.pic, qortext.hlp and qor.sav in that order, then the
// expert's qorx.sum and qorx.sav when either is there; the first that fails
// ends the program through Error. Returns only when all pass.
void Protect();
// Reports a missing or damaged file on the text screen, sets ERROR and ends
// the program with status 1 (a failed start is not a normal end).
[[noreturn]] void Error(const char* name);

// The file Error refused and the reason in a few words, in the language of
// the run (the system's reason for a file that cannot be opened); nullptr
// while no file has been refused. For the window of a windowed start, which
// has no terminal to show the text screen's message on.
struct RefusedFile {
    std::string name, reason;
};
const RefusedFile* refused_file();
