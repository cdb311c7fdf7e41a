// The menu's own sound switch: it rewrites the sound item of the open menu
// in place; `item` is the highlighted item, whose highlight it puts back.
// The level switch does the same for the level item.
#pragma once

#include "state/texts.h"
#include "toolkit/popup.h"

inline constexpr Popup MENU{220, 126, 418, 233, 14, 8, 224, 128, 414, 230};

// The menu's six items, 0 help, 1 change of player, 2 sound, 3 top ten,
// 4 exit, 5 the opponent's level: item k's text is centred on row
// menu_item_y(k), its highlight bar has its top on row menu_bar_y(k). The
// level came last, so that every older item keeps its place on the screen.
inline constexpr int MENU_ITEMS = 6, MENU_LEVEL_ITEM = 5;
constexpr int menu_item_y(int k) { return 142 + 14 * k; }
constexpr int menu_bar_y(int k) { return menu_item_y(k) - 5; }

// The items' labels. The Russian ones are 20 characters each, so that the
// centred lines start at about the same x in the proportional font and the
// hot keys stand in a column; each English one is padded with spaces to the
// width of its Russian one, so that it starts where that one does.
inline constexpr auto MENU_HELP = words(" F1  Справка        ", " F1  Help           ");
inline constexpr auto MENU_PLAYER = words(" F2  Поменять игрока", " F2  Change player   ");
inline constexpr auto MENU_SOUND_ON = words(" F3  Звук включен   ", " F3  Sound: on      ");
inline constexpr auto MENU_SOUND_OFF = words(" F3  Звук выключен  ", " F3  Sound: off      ");
inline constexpr auto MENU_TOPTEN = words(" F4  Десятка лучших ", " F4  Top ten        ");
inline constexpr auto MENU_EXIT = words("F10  Выход          ", "F10  Exit            ");
// The level has no hot key; the line names the level chosen, and while a
// match is under way at another level it says that the choice is the next
// match's.
inline constexpr auto MENU_LEVEL_CLASSIC = words("  Противник: обычный", "  Opponent: classic");
inline constexpr auto MENU_LEVEL_EXPERT = words("  Противник: эксперт", "  Opponent: expert");
inline constexpr auto MENU_NEXT_CLASSIC = words(" След. матч: обычный", " Next match: classic");
inline constexpr auto MENU_NEXT_EXPERT = words(" След. матч: эксперт", " Next match: expert");

void OFsnd(int item);
// Switches the level chosen (state/level.h) and rewrites its item; at once
// the table's label too when the match on the table takes it.
void switch_level(int item);
// The level item's text for the globals as they are.
const char* level_label();
