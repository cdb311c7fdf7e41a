// The help text: read once at start-up from qortext.hlp into TEXT, shown page
// by page by Help (ui/windows.h).
#pragma once

void LoadText();
