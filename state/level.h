// The opponent's level: the classic computer, which plays the fixed rules
// the game has always had, or the expert. The level is chosen at any time
// (the command line, the settings, the menu) but a match is played to its
// end at the level it began with, so the records of each level hold only
// matches played wholly against that computer.
#pragma once

#include <optional>
#include <string_view>

#include "state/globals.h"

inline constexpr i16 LEVEL_CLASSIC = 0, LEVEL_EXPERT = 1;

// "classic" or "expert", as the command line and the settings file write them.
std::optional<i16> level_from_name(std::string_view name);
const char* level_name(i16 level);

// The player chose `level`: it is the next match's, and at once the level of
// the match on the table when no card of it has been dealt yet.
void choose_level(i16 level);

// A match begins: it is played at the level chosen last.
void begin_match_level();

// The first cards of the match are dealt: from now a change waits. The
// trace is told the computer when it is not the one it named last.
void match_under_way();

// The trace's start named the computer of `level` (classic when it names none).
void level_named_in_trace(i16 level);

// The match has ended (or was left): nothing is under way.
void match_ended();
