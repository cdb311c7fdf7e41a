// The play table: hands, trick rows and the pack, redrawn from the game state.
#pragma once

void OutYour();      // the human's hand
void OutMy();        // the computer's hand, face down unless SEE is 1
void OutMyMove();    // the computer's row of the current trick
void OutYourMove();  // the human's row of the current trick
void OutPack();      // the pack for the current KOLVO
