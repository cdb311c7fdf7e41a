// The menu's own sound switch: it rewrites the sound item of the open menu
// in place; `item` is the highlighted item, whose highlight it puts back.
#pragma once

// The menu's five items, 0 help, 1 change of player, 2 sound, 3 top ten,
// 4 exit: item k's text is centred on row menu_item_y(k), its highlight bar
// has its top on row menu_bar_y(k).
constexpr int menu_item_y(int k) { return 142 + 14 * k; }
constexpr int menu_bar_y(int k) { return menu_item_y(k) - 5; }

void OFsnd(int item);
