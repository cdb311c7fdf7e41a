// What the command line asked of this run, for the parts of the game that
// honour it (the seed, the trace, the self-play driver).
#pragma once

#include <string>

struct RunOptions {
    bool seed_given = false;
    unsigned seed = 0;        // --seed, or the script's seed line
    int bot_matches = 0;      // --bot N: 0 when a person plays
    unsigned bot_seed = 1;    // --bot-seed
    bool bot_chaos = false;   // --bot-chaos
    unsigned game_seed = 0;   // the seed the game's generator started from, given or taken from the clock
};

extern RunOptions RUN;
