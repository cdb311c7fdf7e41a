// The help text: the Russian read once at start-up from qortext.hlp into TEXT,
// the English carried in the program (data/help/qortext_en.txt, made into
// qortext_en.h at build time, so nothing on disk can damage it); shown page by
// page by Help (ui/windows.h) in the language the game speaks.
#pragma once

#include "platform/textfile.h"

// The area the lines are drawn in, cleared for every page: each line starts
// one column right of its left edge and must end by its right edge, in the
// small stroke font at size 5.
inline constexpr int HELP_AREA_LEFT = 160, HELP_AREA_TOP = 115, HELP_AREA_RIGHT = 481,
                     HELP_AREA_BOTTOM = 237;

void LoadText();
// The same from an open stream, which it leaves open.
void read_text(dos::TextFile* f);
// Line 0..66 of the help as the window shows it: TEXT's in Russian, the
// carried text's in English.
const char* help_line(int line);
