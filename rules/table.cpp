/*
 * Binds the rules' TableRef to the globals or to the members of a TableData, and copies one
 * TableData into another. A TableRef holds references, so what a rule writes lands in that
 * storage, which must outlive it.
 */
#include "rules/table.h"

namespace {
DealLog GAME_LOG;
}  // namespace

TableRef game_table() {
    // The values bind by position, and many neighbours are of type i16, so a swapped pair would
    // still compile. Keep the order of TableRef's fields.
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
    // The pack starts unshuffled, with the dealing cursor at its head.
    pack0 = pack = &nodes[0];
}

TableRef TableData::table() {
    return TableRef{move,  firstmove, ourk,   kolvo,    kmax,    trump, myscore, yourscore,
                 pack0, pack,      mymove, yourmove, mycards, yourcards,
                 mn,    yn,        koef,   rating,   log};
}

void TableData::copy_from(const TableData& from) {
    // Turns a pointer into the other table's nodes into one to the node of the same index here:
    // &from.nodes[5] becomes &nodes[5]. Copying the pointers as they are would tie this pack to
    // the other object's storage.
    auto here = [&](const PackNode* p) { return p == nullptr ? nullptr : nodes + (p - from.nodes); };
    move = from.move;
    firstmove = from.firstmove;
    ourk = from.ourk;
    kolvo = from.kolvo;
    kmax = from.kmax;
    trump = from.trump;
    myscore = from.myscore;
    yourscore = from.yourscore;
    for (int i = 0; i < 36; ++i) nodes[i] = PackNode{from.nodes[i].rank, from.nodes[i].suit, here(from.nodes[i].next)};
    pack0 = here(from.pack0);
    pack = here(from.pack);
    for (int i = 0; i < 4; ++i) {
        mymove[i] = from.mymove[i];
        yourmove[i] = from.yourmove[i];
        mycards[i] = from.mycards[i];
        yourcards[i] = from.yourcards[i];
    }
    mn = from.mn;
    yn = from.yn;
    koef = from.koef;
    rating = from.rating;
    log = from.log;
}
