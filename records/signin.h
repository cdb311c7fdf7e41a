// Signing a player in and drawing the empty table (the sign-in screen).
#pragma once

// The sign-in table's rows: 0..9 the places of the ten best, 10 a gap, 11
// "new player"; row r's text is centred on line signin_row_y(r).
inline constexpr int SIGNIN_NEW_ROW = 11;
constexpr int signin_row_y(int row) { return 103 + 14 * row; }

void Begin1();
// The sign-in screen alone: returns when a player has signed in.
void INPUT();
