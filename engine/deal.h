// The main loop, the start and scoring of a deal, the booking of a match.
#pragma once

#include "app/globals.h"

void Beginning();
i16 N_(i16 score);
void ScoreDeal();     // step 9 of the loop: rating, stake multiplier, penalty points
void EndOfParty();
[[noreturn]] void MainLoop();
