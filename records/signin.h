// Signing a player in and drawing the empty table (the sign-in screen).
#pragma once

void Begin1();
// The sign-in screen alone: returns when a player has signed in.
void INPUT();
