// The main loop, the start and scoring of a deal, the booking of a match.
#pragma once

#include "app/globals.h"

void Beginning();
i16 N_(i16 score);
void ScoreDeal();     // step 9 of the loop: rating, stake multiplier, penalty points
void EndOfParty();
[[noreturn]] void MainLoop();

// Thrown by the change of player to leave whatever is running (the deal, the
// wait, the windows); MainLoop catches it and starts again at the sign-in.
struct BackToSignIn {};
