// The small label in the table's bottom right corner that names the
// opponent the match on the table is played against.
#pragma once

#include "state/texts.h"

inline constexpr auto LEVEL_LABEL_CLASSIC = words("Противник: обычный", "Opponent: classic");
inline constexpr auto LEVEL_LABEL_EXPERT = words("Противник: эксперт", "Opponent: expert");

// Centred on (LEVEL_LABEL_X, LEVEL_LABEL_Y) in the small font at size 4,
// within the box below, clear of the rating above it and the hand beside it.
inline constexpr int LEVEL_LABEL_X = 572, LEVEL_LABEL_Y = 334;
inline constexpr int LEVEL_LABEL_LEFT = 516, LEVEL_LABEL_TOP = 326, LEVEL_LABEL_RIGHT = 630,
                     LEVEL_LABEL_BOTTOM = 343;

// Draws the label for LEVEL over a cleared box.
void OutLevel();
