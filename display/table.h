// The play table: hands, trick rows and the pack, redrawn from the game state.
#pragma once

// The colour of the table: bare areas are cleared to it.
inline constexpr int TABLE_COLOUR = 9;

// The hands: card i (0..3) of the human's hand has its top left corner at
// (hand_x(i), YOUR_ROW), of the computer's at (hand_x(i), MY_ROW).
inline constexpr int YOUR_ROW = 250, MY_ROW = 20;
constexpr int hand_x(int i) { return 260 + 61 * i; }

void OutYour();      // the human's hand
void OutMy();        // the computer's hand, face down unless SEE is 1
void OutMyMove();    // the computer's row of the current trick
void OutYourMove();  // the human's row of the current trick
void OutPack();      // the pack for the current KOLVO

// The label of the turn of `side` (0 the human, below his hand; 1 the
// computer, above its hand) in `colour`; colour 9 erases it.
void turn_label(int side, int colour);
