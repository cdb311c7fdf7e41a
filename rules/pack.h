// The game's pack: its 36 nodes, the shuffle that relinks them and the
// dealing into the two hands, on the globals.
#pragma once

#include "state/globals.h"

void make_pack();     // builds the 36 nodes once, at start-up
void free_pack();     // releases them, at shutdown
void Tasov();
// Tops both hands up from the pack and deals again (shuffled by Tasov, the
// trump kept) while the first four cards each hold a special hand; returns
// how many times it dealt again. Give draws what this dealt.
int give_cards();

// The shuffle of Tasov with the draws taken from draw(n), which yields 0..n-1;
// Tasov passes the game's generator (rand() % n). Lets a test fix the draws.
void tasov_with(int (*draw)(int n));
