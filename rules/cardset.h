// A hand or a row of laid cards as the computer's decisions see it: up to four
// cards in cell order with their count, and the searches its rules are made of.
#pragma once

#include "state/globals.h"

struct CardSet {
    CardCell cell[4];
    int n;
};

// Cells 0..n-1 of a hand or trick row.
CardSet take_cells(const CardCell* cells, int n);
// Writes the set into cells 0..n-1 and marks every later cell empty (rank -1).
void put_cells(const CardSet& set, CardCell* cells);
void append(CardSet& set, CardCell card);
// Takes out cell i and closes the gap, so the later cards keep their order.
CardCell remove_at(CardSet& set, int i);

// Ranks that the rules single out: the 10- and 11-point cards, and the cards
// up to the jack that the computer would rather give away.
inline bool is_high(CardCell c) { return c.rank > 6; }
inline bool is_low(CardCell c) { return c.rank <= 4; }
inline bool is_trump(CardCell c, i16 trump) { return c.suit == trump; }

// Index of the card of least rank among those that pass keep (the first one in
// cell order on equal ranks), or -1 when none passes.
template <class Keep>
int lowest_where(const CardSet& set, Keep keep) {
    int best = -1;
    for (int i = 0; i < set.n; ++i)
        if (keep(set.cell[i]) && (best < 0 || set.cell[i].rank < set.cell[best].rank)) best = i;
    return best;
}

// Index of the first card that passes keep, or -1.
template <class Keep>
int first_where(const CardSet& set, Keep keep) {
    for (int i = 0; i < set.n; ++i)
        if (keep(set.cell[i])) return i;
    return -1;
}

int lowest_of_suit_above(const CardSet& set, i16 suit, i16 rank);
int lowest_trump(const CardSet& set, i16 trump);
int lowest_plain(const CardSet& set, i16 trump);
int lowest_card(const CardSet& set);
// Index of the last card in cell order with a rank below `rank`, or -1.
int last_below_rank(const CardSet& set, i16 rank);
int count_of_suit(const CardSet& set, i16 suit);
bool has_low_plain(const CardSet& set, i16 trump);
bool has_trump(const CardSet& set, i16 trump);
bool all_trumps(const CardSet& set, i16 trump);
