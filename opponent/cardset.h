// A hand or a row of laid cards as the computer's decisions see it: up to four
// cards in cell order with their count, and the searches its rules are made of.
#pragma once

#include "app/globals.h"

struct CardSet {
    CardCell cell[4];
    int n;
};

// Cells 0..n-1 of a hand or trick row.
CardSet TakeCells(const CardCell* cells, int n);
// Writes the set into cells 0..n-1 and marks every later cell empty (rank -1).
void PutCells(const CardSet& set, CardCell* cells);
void Append(CardSet& set, CardCell card);
// Takes out cell i and closes the gap, so the later cards keep their order.
CardCell RemoveAt(CardSet& set, int i);

// Ranks that the rules single out: the 10- and 11-point cards, and the cards
// up to the jack that the computer would rather give away.
inline bool IsHigh(CardCell c) { return c.rank > 6; }
inline bool IsLow(CardCell c) { return c.rank <= 4; }
inline bool IsTrump(CardCell c, i16 trump) { return c.suit == trump; }

// Index of the card of least rank among those that pass keep (the first one in
// cell order on equal ranks), or -1 when none passes.
template <class Keep>
int LowestWhere(const CardSet& set, Keep keep) {
    int best = -1;
    for (int i = 0; i < set.n; ++i)
        if (keep(set.cell[i]) && (best < 0 || set.cell[i].rank < set.cell[best].rank)) best = i;
    return best;
}

// Index of the first card that passes keep, or -1.
template <class Keep>
int FirstWhere(const CardSet& set, Keep keep) {
    for (int i = 0; i < set.n; ++i)
        if (keep(set.cell[i])) return i;
    return -1;
}

int LowestOfSuitAbove(const CardSet& set, i16 suit, i16 rank);
int LowestTrump(const CardSet& set, i16 trump);
int LowestPlain(const CardSet& set, i16 trump);
int LowestCard(const CardSet& set);
// Index of the last card in cell order with a rank below `rank`, or -1.
int LastBelowRank(const CardSet& set, i16 rank);
int CountOfSuit(const CardSet& set, i16 suit);
bool HasLowPlain(const CardSet& set, i16 trump);
bool HasTrump(const CardSet& set, i16 trump);
bool AllTrumps(const CardSet& set, i16 trump);
