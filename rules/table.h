// The state of a deal and of a match as the rules act on it: references to
// every value a rule reads or writes. The game binds them to its globals
// (game_table); a simulation binds them to a TableData of its own, so the
// same functions play a match off the globals, on any number of threads.
#pragma once

#include "state/globals.h"
#include "rules/cardset.h"

// One trick of a deal as it was played: who led, the special hand's code (0
// for an ordinary lead), the cards of both rows, who took it, the cards left
// in the pack and both hands as they stood before the lead.
struct TrickRecord {
    i16 leader, qorv, taker, kolvo;
    CardSet led, answer;
    CardSet hand[2];  // [0] the human's, [1] the computer's
};

// The tricks of the deal so far; a deal has at most 18.
struct DealLog {
    TrickRecord trick[18];
    int n = 0;
    TrickRecord current{};  // the trick being played, filled as it goes
};

struct TableRef {
    // Deal.
    i16 &move, &firstmove, &ourk, &kolvo, &kmax, &trump, &myscore, &yourscore;
    PackNode *&pack0, *&pack;
    CardCell (&mymove)[4];
    CardCell (&yourmove)[4];
    CardCell (&mycards)[4];
    CardCell (&yourcards)[4];
    // Match.
    i16 &mn, &yn, &koef, &rating;
    DealLog& log;
};

// The game's own table: the globals of the same names, and the log of the
// deal being played.
TableRef game_table();

// The values of a table held apart from the globals, with a pack of 36 nodes
// of its own (linked as make_pack links the game's).
struct TableData {
    i16 move = 0, firstmove = 0, ourk = 0, kolvo = 0, kmax = 0, trump = 0, myscore = -1,
        yourscore = -1;
    PackNode nodes[36];
    PackNode* pack0 = nullptr;
    PackNode* pack = nullptr;
    CardCell mymove[4]{}, yourmove[4]{}, mycards[4]{}, yourcards[4]{};
    i16 mn = 0, yn = 0, koef = 1, rating = 0;
    DealLog log;

    TableData();
    TableData(const TableData&) = delete;
    TableData& operator=(const TableData&) = delete;
    TableRef table();
    // Takes every value of `from`, its pack relinked among these nodes.
    void copy_from(const TableData& from);
};
