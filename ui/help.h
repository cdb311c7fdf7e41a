// The help text: read once at start-up from qortext.hlp into TEXT, shown page
// by page by Help (ui/windows.h).
#pragma once

#include "platform/textfile.h"

void LoadText();
// The same from an open stream, which it leaves open.
void read_text(dos::TextFile* f);
