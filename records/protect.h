// The start-up checks of the game's files against the sum file.
#pragma once

// Tests qor.sum, cards.pic, qortext.hlp and qor.sav in that order; the first
// that fails ends the program through Error. Returns only when all pass.
void Protect();
// Reports a missing or damaged file on the text screen, sets ERROR and ends
// the program with status 1 (a failed start is not a normal end).
[[noreturn]] void Error(const char* name);
