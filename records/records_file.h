// The records file: read once at start-up, written at the end of every match.
#pragma once

#include "state/texts.h"
#include "toolkit/popup.h"

// The window that says a save of the records failed, and its line, in the
// small font at size 5.
inline constexpr Popup SAVE_FAILED_WINDOW{196, 163, 444, 187, 14, 4, 199, 165, 441, 185};
inline constexpr auto SAVE_FAILED_TEXT =
    words("Не удалось сохранить рекорды", "Could not save the records");

void InputF();
int OutputF();
// The saves of the records that failed in this run (for the end of self-play).
int saves_failed();
