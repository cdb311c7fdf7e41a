// Card notation for the opponent's tests (tests/support/cards.h), and card
// lists to hand to the opponent's card sets.
#pragma once

#include <vector>

#include "rules/cardset.h"
#include "tests/support/cards.h"

namespace opp_test {

using qor_test::ACE;
using qor_test::EIGHT;
using qor_test::JACK;
using qor_test::KING;
using qor_test::NINE;
using qor_test::QUEEN;
using qor_test::SEVEN;
using qor_test::SIX;
using qor_test::TEN;

using Cards = std::vector<CardCell>;

inline CardSet card_set(const Cards& cards) { return take_cells(cards.data(), static_cast<int>(cards.size())); }
inline Cards card_list(const CardSet& set) { return Cards(set.cell, set.cell + set.n); }
// Filled cells of a hand or trick row: up to the first empty one.
inline Cards Filled(const CardCell* cells) { return qor_test::cells_of(cells); }

}  // namespace opp_test
