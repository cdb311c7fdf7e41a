// qor --arena: the arena's run from the command line.
#pragma once

#include "app/options.h"

// Plays the matches, writes the trace when asked, prints the one JSON line;
// returns the program's status (1 when the trace could not be written).
int arena_main(const Options& options);
