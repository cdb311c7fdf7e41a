// The menu's own sound switch: it rewrites the sound item of the open menu
// in place; `item` is the highlighted item, whose highlight it puts back.
#pragma once

void OFsnd(int item);
