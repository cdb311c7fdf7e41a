#include "engine/levels.h"

#include "opponent/seat.h"
#include "state/level.h"

Policy& expert_policy() {
    // The expert's library is not linked into this build: the classic
    // rules stand in, so that a level chosen as expert still plays.
    static ClassicPolicy policy;
    return policy;
}

Policy& level_policy(i16 level) {
    static ClassicPolicy classic;
    return level == LEVEL_EXPERT ? expert_policy() : classic;
}
