/*
 * Deals first, because the drawing shows the game state as it then stands.
 */
#include "engine/give.h"

#include "display/table.h"
#include "platform/tone.h"
#include "rules/pack.h"
#include "state/globals.h"
#include "state/trace.h"

void Give() {
    trace_give(give_cards());
    OutYour();
    OutMy();
    OutPack();
    if (SND == 1) {
        // KMAX of 4 gives four beeps.
        for (int i = 0; i < KMAX; ++i) play_tone(700, 7, 20);
    }
}
