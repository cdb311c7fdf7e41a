// The pack: its 36 nodes, the shuffle that relinks them and the dealing of
// pairs into the two hands.
#include "rules/pack.h"

#include "platform/dos.h"
#include "rules/play.h"
#include "rules/table.h"
#include "state/trace.h"

void make_pack() {
    // Each node goes to the head, so the ace of suit 3, made last, heads the list.
    for (int rank = 0; rank < 9; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            PACK0 = new PackNode{static_cast<std::int8_t>(rank), static_cast<std::int8_t>(suit),
                                 PACK0};
        }
    }
}

void free_pack() {
    while (PACK0 != nullptr) {
        PackNode* next = PACK0->next;
        delete PACK0;
        PACK0 = next;
    }
    PACK = nullptr;
}

void tasov_with(int (*draw)(int n)) { shuffle_pack(PACK0, PACK, draw); }

namespace {
int game_draw(int n) { return dos::rand() % n; }
}  // namespace

void Tasov() {
    tasov_with(game_draw);
    trace_shuffle();
}

int give_cards() {
    TableRef t = game_table();
    int redeals = 0;
    // No deal may open with a special hand: shuffle and deal again, same trump.
    while (deal_pairs(t)) {
        Tasov();
        restart_give(t);
        ++redeals;
    }
    return redeals;
}
