#include "engine/hint.h"

#include "engine/levels.h"
#include "opponent/seat.h"
#include "rules/table.h"
#include "state/globals.h"

namespace {

Policy* SET = nullptr;

}  // namespace

void set_hint_policy(Policy* policy) { SET = policy; }

unsigned hint_cells() {
    Policy& policy = SET != nullptr ? *SET : hint_policy();
    const bool leading = MOVE == 0;
    const SeatView view = seat_view(game_table(), 0, leading);
    const Move move = leading ? policy.lead(view) : policy.answer(view);
    // Each card laid is found in the hand by its face; a hand holds no two alike.
    unsigned cells = 0;
    for (int t = 0; t < move.laid.n; ++t)
        for (int k = 0; k < KMAX; ++k)
            if (YOURCARDS[k].rank == move.laid.cell[t].rank && YOURCARDS[k].suit == move.laid.cell[t].suit)
                cells |= 1u << k;
    return cells;
}
