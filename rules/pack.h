// The pack, its shuffle and the dealing; card points and the beating rule.
#pragma once

#include "state/globals.h"

void make_pack();     // builds the 36 nodes once, at start-up
void free_pack();     // releases them, at shutdown
void Tasov();
void Give();
i16 CardScore(i16 rank);
i16 OneScore();
// True when `laid` beats `led` with the current TRUMP.
bool card_beats(const CardCell& led, const CardCell& laid);

// The shuffle of Tasov with the draws taken from draw(n), which yields 0..n-1;
// Tasov passes the game's generator (rand() % n). Lets a test fix the draws.
void tasov_with(int (*draw)(int n));
