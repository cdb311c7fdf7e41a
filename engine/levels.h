// The policies the computer's seat plays at each level of the opponent.
#pragma once

#include "state/globals.h"

class Policy;

// The expert's policy, one for the run.
Policy& expert_policy();

// The policy of `level` (state/level.h): the classic rules or the expert.
Policy& level_policy(i16 level);
