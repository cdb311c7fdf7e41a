// The score board: matches won, penalty points and the rating.
#pragma once

void OutBaseScore();
void OutNN();
void OutRating();
