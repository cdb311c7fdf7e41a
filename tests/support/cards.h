// Card notation for the tests: {KING, 1} is the king of suit 1, an empty
// cell has rank -1.
#pragma once

#include <ostream>
#include <vector>

#include "state/globals.h"

namespace qor_test {

// Ranks: 0 six ... 6 king, 7 ten, 8 ace.
inline constexpr i16 SIX = 0, SEVEN = 1, EIGHT = 2, NINE = 3, JACK = 4, QUEEN = 5, KING = 6,
                     TEN = 7, ACE = 8;

// The filled cells of a hand or a trick row, up to the first empty one.
inline std::vector<CardCell> cells_of(const CardCell* cells) {
    std::vector<CardCell> v;
    for (int i = 0; i < 4 && cells[i].rank >= 0; ++i) v.push_back(cells[i]);
    return v;
}

}  // namespace qor_test

inline bool operator==(const CardCell& a, const CardCell& b) {
    return a.rank == b.rank && a.suit == b.suit;
}

inline std::ostream& operator<<(std::ostream& os, const CardCell& c) {
    static const char* const names[] = {"6", "7", "8", "9", "J", "Q", "K", "10", "A"};
    if (c.rank < 0 || c.rank > 8) return os << "empty";
    return os << names[c.rank] << "/" << c.suit;
}
