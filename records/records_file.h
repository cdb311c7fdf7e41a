// The records file: read once at start-up, written at the end of every match.
#pragma once

#include "state/globals.h"
#include "state/texts.h"
#include "toolkit/popup.h"

// The window that says a save of the records failed, and its line, in the
// small font at size 5.
inline constexpr Popup SAVE_FAILED_WINDOW{196, 163, 444, 187, 14, 4, 199, 165, 441, 185};
inline constexpr auto SAVE_FAILED_TEXT =
    words("Не удалось сохранить рекорды", "Could not save the records");

// Reads both tables: qor.sav into REC, the expert's qorx.sav aside (ten
// empty places when the directory has none yet).
void InputF();
// Files PLAYER into REC and saves REC to the pair of its level.
int OutputF();
// Puts the table of `level` into REC, for the sign-in (nobody's record is
// out of the table then, and none moves until player_signed_in_now).
void show_table_of(i16 level);
void player_signed_in_now();
// The level whose table REC holds.
i16 table_in_rec();
// At the start of a match whose level is not that of REC: the signed-in
// player's record moves to the other table, taken out of it by name when he
// is there, otherwise a fresh record with his name and password hash and no
// games. True when it moved (RATING follows it).
bool follow_level();
// The saves of the records that failed in this run (for the end of self-play).
int saves_failed();
