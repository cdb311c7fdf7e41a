// The main loop, the start and scoring of a deal, the booking of a match.
#pragma once

#include "state/globals.h"

void Beginning();
void score_deal();     // a finished deal scored on the globals (rules/scoring.h), and traced
void EndOfParty();
[[noreturn]] void MainLoop();
// Called by the change of player and the exit when answered yes, before they
// go on. At the pause after a deal's scoring that deal counts as played: the
// next deal goes to the other side, and a match the deal decided is booked
// as at its end, without the tones and the dialog. Returns 1 when it booked
// a match (OutputF has then filed and written the records), else 0.
int leave_after_scoring();
// No deal pending its count, as at program start.
void reset_deal();
