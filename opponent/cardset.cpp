/*
 * Moves cards between fixed rows of cells and counted sets, and answers the rules' questions about
 * a set. An index returned by a search holds only until RemoveAt shifts the cells behind it, and
 * -1 must be ruled out before it is used.
 */
#include "opponent/cardset.h"

CardSet TakeCells(const CardCell* cells, int n) {
    CardSet set{};
    for (int i = 0; i < n; ++i) set.cell[i] = cells[i];
    set.n = n;
    return set;
}

void PutCells(const CardSet& set, CardCell* cells) {
    for (int i = 0; i < 4; ++i) {
        if (i < set.n)
            cells[i] = set.cell[i];
        else
            cells[i].rank = -1;  // the suit of an empty cell means nothing
    }
}

// Needs n below 4 on entry, as the set has four cells.
void Append(CardSet& set, CardCell card) { set.cell[set.n++] = card; }

CardCell RemoveAt(CardSet& set, int i) {
    CardCell card = set.cell[i];
    for (int j = i; j + 1 < set.n; ++j) set.cell[j] = set.cell[j + 1];
    --set.n;
    return card;
}

int LowestOfSuitAbove(const CardSet& set, i16 suit, i16 rank) {
    return LowestWhere(set, [&](CardCell c) { return c.suit == suit && c.rank > rank; });
}

int LowestTrump(const CardSet& set, i16 trump) {
    return LowestWhere(set, [&](CardCell c) { return IsTrump(c, trump); });
}

int LowestPlain(const CardSet& set, i16 trump) {
    return LowestWhere(set, [&](CardCell c) { return !IsTrump(c, trump); });
}

int LowestCard(const CardSet& set) {
    return LowestWhere(set, [](CardCell) { return true; });
}

// Position decides here, not rank: with ranks 2, 5, 3 in cells 0 to 2 and a limit of 4, the result
// is cell 2, although cell 0 is lower.
int LastBelowRank(const CardSet& set, i16 rank) {
    for (int i = set.n - 1; i >= 0; --i)
        if (set.cell[i].rank < rank) return i;
    return -1;
}

int CountOfSuit(const CardSet& set, i16 suit) {
    int count = 0;
    for (int i = 0; i < set.n; ++i)
        if (set.cell[i].suit == suit) ++count;
    return count;
}

bool HasLowPlain(const CardSet& set, i16 trump) {
    return FirstWhere(set, [&](CardCell c) { return IsLow(c) && !IsTrump(c, trump); }) >= 0;
}

bool HasTrump(const CardSet& set, i16 trump) { return CountOfSuit(set, trump) > 0; }

// True for an empty set as well, since 0 equals 0.
bool AllTrumps(const CardSet& set, i16 trump) { return CountOfSuit(set, trump) == set.n; }
