// Card notation for the opponent's tests: {KING, 1} is the king of suit 1.
#pragma once

#include <ostream>
#include <vector>

#include "opponent/cardset.h"

namespace opp_test {

inline constexpr i16 SIX = 0, SEVEN = 1, EIGHT = 2, NINE = 3, JACK = 4, QUEEN = 5, KING = 6,
                     TEN = 7, ACE = 8;

using Cards = std::vector<CardCell>;

inline CardSet Set(const Cards& cards) { return take_cells(cards.data(), static_cast<int>(cards.size())); }
inline Cards List(const CardSet& set) { return Cards(set.cell, set.cell + set.n); }
// Filled cells of a hand or trick row: up to the first empty one.
inline Cards Filled(const CardCell* cells) {
    Cards out;
    for (int i = 0; i < 4 && cells[i].rank >= 0; ++i) out.push_back(cells[i]);
    return out;
}

}  // namespace opp_test

inline bool operator==(const CardCell& a, const CardCell& b) {
    return a.rank == b.rank && a.suit == b.suit;
}

inline std::ostream& operator<<(std::ostream& os, const CardCell& c) {
    static const char* const names[] = {"6", "7", "8", "9", "J", "Q", "K", "10", "A"};
    if (c.rank < 0 || c.rank > 8) return os << "empty";
    return os << names[c.rank] << "/" << c.suit;
}
