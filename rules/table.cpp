#include "rules/table.h"

namespace {
DealLog GAME_LOG;
}  // namespace

TableRef game_table() {
    return TableRef{MOVE,   FIRSTMOVE, OURK,    KOLVO,     KMAX,      TRUMP, MYSCORE, YOURSCORE,
                 PACK0,  PACK,      MYMOVE,  YOURMOVE,  MYCARDS,   YOURCARDS,
                 MN,     YN,        KOEF,    RATING,    GAME_LOG};
}

TableData::TableData() {
    // The order make_pack gives: the ace of suit 3 at the head, the 6 of suit
    // 0 at the tail.
    int k = 0;
    for (int rank = 8; rank >= 0; --rank)
        for (int suit = 3; suit >= 0; --suit, ++k)
            nodes[k] = PackNode{static_cast<std::int8_t>(rank), static_cast<std::int8_t>(suit),
                                k + 1 < 36 ? &nodes[k + 1] : nullptr};
    pack0 = pack = &nodes[0];
}

TableRef TableData::table() {
    return TableRef{move,  firstmove, ourk,   kolvo,    kmax,    trump, myscore, yourscore,
                 pack0, pack,      mymove, yourmove, mycards, yourcards,
                 mn,    yn,        koef,   rating,   log};
}
