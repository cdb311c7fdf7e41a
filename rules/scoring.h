// Card points, the points of a trick, and the scoring of a deal and of a
// match: the one place every count of the game is made.
#pragma once

#include "state/globals.h"
#include "rules/table.h"

// Penalty points that end a match, on either side.
inline constexpr i16 MATCH_POINTS = 12;

i16 CardScore(i16 rank);
// The card points of the first n cells of both rows of a trick.
i16 trick_points(const CardCell* yours, const CardCell* mine, int n);
// The card points of the game's trick: cells 0..KMAX-OURK-1 of YOURMOVE and MYMOVE.
i16 OneScore();
// Penalty points before the stake multiplier, from the loser's card points
// (-1: no trick taken).
i16 N_(i16 score);

// A 16-bit count moved by b, stopping at the limits instead of wrapping.
i16 saturated_add(i16 a, long b);

// The scoring of a finished deal: rating, stake multiplier, penalty points.
void score_deal(TableRef& t);
bool match_over(const TableRef& t);
// The side that won a decided match: 1 the computer (the human reached the
// match points), else 0.
int match_winner(const TableRef& t);
