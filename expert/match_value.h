// What a deal's outcome is worth in the match: the chance of winning the
// match from a state of penalty points and stake multiplier, for a player
// who wins deals about as often as the expert wins them from the classic
// computer. The expert values every
// line of play by it, so a deal's card points count as far as they move the
// match.
#pragma once

#include "state/globals.h"

// The chance that the side with `own` penalty points wins the match against
// the side with `other`, with `koef` the multiplier of the next deal. 1 when
// the other side has reached the match points, 0 when this one has.
double match_value(int own, int other, int koef);
