// The play table: hands, trick rows and the pack, redrawn from the game state.
#pragma once

void OutYour();      // the human's hand
void OutMy();        // the computer's hand, face down unless SEE is 1
void OutMyMove();    // the computer's row of the current trick
void OutYourMove();  // the human's row of the current trick
void OutPack();      // the pack for the current KOLVO

// The label of the turn of `side` (0 the human, below his hand; 1 the
// computer, above its hand) in `colour`; colour 9 erases it.
void turn_label(int side, int colour);
