// The change of player (F2), a window as those of ui/windows.h, with the same
// `again` argument. On yes it throws BackToSignIn (state/unwind.h).
#pragma once

#include "state/texts.h"
#include "toolkit/popup.h"

inline constexpr Popup CHANGE_PLAYER_QUERY{196, 163, 444, 187, 14, 8, 199, 165, 441, 185};
// The question, in the small font at size 5.
inline constexpr auto CHANGE_PLAYER_QUESTION =
    words("Хотите закончить игру [Y/N]?", "End this game [Y/N]?");

void NewPlayer(int again);
