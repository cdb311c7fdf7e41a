// The policies the computer's seat plays at each level of the opponent, and
// the expert that gives the player's hints.
#pragma once

#include "state/globals.h"

class Policy;

// The expert in the computer's seat. A person plays the other seat, so it
// assumes no rules of the other's play beyond those of the deal.
Policy& expert_policy();

// The expert in the human's seat, for the hints: against the classic
// computer it knows the rules the other seat plays by.
Policy& hint_policy();

// The policy of `level` (state/level.h): the classic rules or the expert.
Policy& level_policy(i16 level);
