/*
 * Works on a counted copy of a row of cells: take_cells makes the copy, append and remove_at
 * change it, and put_cells writes it back. The index searches return positions in the copy, which
 * remove_at can shift, so search again after a removal.
 */
#include "rules/cardset.h"

CardSet take_cells(const CardCell* cells, int n) {
    CardSet set{};
    for (int i = 0; i < n; ++i) set.cell[i] = cells[i];
    set.n = n;
    return set;
}

// Touches four cells whatever the count, so the target row needs room for four.
void put_cells(const CardSet& set, CardCell* cells) {
    for (int i = 0; i < 4; ++i) {
        if (i < set.n)
            cells[i] = set.cell[i];
        else
            cells[i].rank = -1;  // the suit of an empty cell means nothing
    }
}

// The set must hold fewer than four cards on entry.
void append(CardSet& set, CardCell card) { set.cell[set.n++] = card; }

// With n = 4 and i = 1, cells 2 and 3 move to 1 and 2, and n becomes 3.
CardCell remove_at(CardSet& set, int i) {
    CardCell card = set.cell[i];
    for (int j = i; j + 1 < set.n; ++j) set.cell[j] = set.cell[j + 1];
    --set.n;
    return card;
}

int lowest_of_suit_above(const CardSet& set, i16 suit, i16 rank) {
    return lowest_where(set, [&](CardCell c) { return c.suit == suit && c.rank > rank; });
}

int lowest_trump(const CardSet& set, i16 trump) {
    return lowest_where(set, [&](CardCell c) { return is_trump(c, trump); });
}

int lowest_plain(const CardSet& set, i16 trump) {
    return lowest_where(set, [&](CardCell c) { return !is_trump(c, trump); });
}

int lowest_card(const CardSet& set) {
    return lowest_where(set, [](CardCell) { return true; });
}

int last_below_rank(const CardSet& set, i16 rank) {
    for (int i = set.n - 1; i >= 0; --i)
        if (set.cell[i].rank < rank) return i;
    return -1;
}

int count_of_suit(const CardSet& set, i16 suit) {
    int count = 0;
    for (int i = 0; i < set.n; ++i)
        if (set.cell[i].suit == suit) ++count;
    return count;
}

bool has_low_plain(const CardSet& set, i16 trump) {
    return first_where(set, [&](CardCell c) { return is_low(c) && !is_trump(c, trump); }) >= 0;
}

bool has_trump(const CardSet& set, i16 trump) { return count_of_suit(set, trump) > 0; }

// True for an empty set too, since 0 equals 0.
bool all_trumps(const CardSet& set, i16 trump) { return count_of_suit(set, trump) == set.n; }
