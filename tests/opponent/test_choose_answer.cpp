// The computer's answer to the cards led: beat them all (and raise the beating
// cards) or give up the cheapest cards. Suit 0 is trump throughout.
#include <gtest/gtest.h>

#include <string>

#include "opponent/choose.h"
#include "tests/opponent/cards.h"

namespace {

using namespace opp_test;

// One deal for choose_answer: the led cards and the hand go in, the verdict and two card lists
// come out. The lists are compared in order, so a row also fixes which cell a card ends up in.
struct AnswerCase {
    const char* name;
    // TEN ranks above KING and below ACE, which the rows with hands of high cards depend on.
    Cards led;   // the human's cards in YOURMOVE order
    Cards hand;  // the computer's hand in cell order
    // Once the pack is out, an answer made with a trump is no longer raised, while a plain one
    // still is.
    bool pack_empty;
    bool beats;
    Cards laid;  // cell t against led card t
    // What is left, in hand order; a card sent back by a raise takes the place of the card that
    // replaced it.
    Cards kept;
};

class ChooseAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(ChooseAnswerTest, LaysTheExpectedCards) {
    const AnswerCase& c = GetParam();
    AnswerChoice answer = choose_answer(card_set(c.led), card_set(c.hand), 0, c.pack_empty);
    // One unbeatable card turns the whole answer into giving up: with EIGHT 1 and KING 1 led, NINE
    // 1 could beat the first, but nothing in that hand beats KING, so NINE goes as a discard.
    EXPECT_EQ(answer.beats, c.beats);
    // Giving up picks again for each led card from what is left. Against EIGHT 0 and ACE 0 the
    // hand NINE 0, QUEEN 2, SIX 0, TEN 3 first gives QUEEN 2; the only plain card left is then
    // TEN, so the last card below ten goes, SIX 0.
    EXPECT_EQ(card_list(answer.laid), c.laid);
    EXPECT_EQ(card_list(answer.kept), c.kept);
}

constexpr bool BEATS = true, GIVES_UP = false;

// Against a single NINE 1 a hand with JACK 2 gives that up, but with QUEEN 2 as its lowest plain
// card it trumps. In RaiseClimbsThroughTheHand SIX and SEVEN first get EIGHT and NINE; EIGHT
// climbs over KING to ACE, leaving EIGHT and KING in hand, and NINE then takes KING, leaving EIGHT
// and NINE. Going straight to ACE would leave NINE before EIGHT.
const AnswerCase answer_cases[] = {
    // Giving up.
    {"TrumpAceAgainstOnlyTrumpsGivesLowestTrump",
     {{ACE, 0}}, {{SEVEN, 0}, {KING, 0}, {SIX, 0}, {NINE, 0}}, false, GIVES_UP,
     {{SIX, 0}}, {{SEVEN, 0}, {KING, 0}, {NINE, 0}}},
    {"CheapCardNotTrumpedWhileLowPlainHeld",
     {{NINE, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, false, GIVES_UP,
     {{JACK, 2}}, {{SIX, 0}, {KING, 2}, {ACE, 3}}},
    {"JackStillCountsAsCheapLead",
     {{JACK, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, false, GIVES_UP,
     {{JACK, 2}}, {{SIX, 0}, {KING, 2}, {ACE, 3}}},
    {"TrumpLeadNotBeatenWhileLowPlainHeld",
     {{EIGHT, 0}}, {{KING, 0}, {SEVEN, 3}, {QUEEN, 2}, {ACE, 1}}, false, GIVES_UP,
     {{SEVEN, 3}}, {{KING, 0}, {QUEEN, 2}, {ACE, 1}}},
    {"NoTrumpForUnbeatablePlainCard",
     {{EIGHT, 1}, {KING, 1}}, {{NINE, 1}, {SIX, 2}, {TEN, 3}, {JACK, 2}}, false, GIVES_UP,
     {{SIX, 2}, {NINE, 1}}, {{TEN, 3}, {JACK, 2}}},
    {"OnlyHighPlainGivesLastCardBelowTen",
     {{ACE, 0}}, {{TEN, 1}, {SIX, 0}, {ACE, 2}, {QUEEN, 0}}, false, GIVES_UP,
     {{QUEEN, 0}}, {{TEN, 1}, {SIX, 0}, {ACE, 2}}},
    {"OnlyHighPlainGivesKingOfTrumps",
     {{ACE, 0}}, {{ACE, 1}, {KING, 0}, {TEN, 2}}, true, GIVES_UP,
     {{KING, 0}}, {{ACE, 1}, {TEN, 2}}},
    {"OnlyHighCardsGivesLowestHighPlain",
     {{ACE, 0}}, {{ACE, 1}, {TEN, 2}, {TEN, 0}, {TEN, 3}}, false, GIVES_UP,
     {{TEN, 2}}, {{ACE, 1}, {TEN, 0}, {TEN, 3}}},
    {"GivingUpChoosesAfreshCardByCard",
     {{EIGHT, 0}, {ACE, 0}}, {{NINE, 0}, {QUEEN, 2}, {SIX, 0}, {TEN, 3}}, false, GIVES_UP,
     {{QUEEN, 2}, {SIX, 0}}, {{NINE, 0}, {TEN, 3}}},
    {"PlainCardOfThirdSuitNeverBeats",
     {{SIX, 1}}, {{ACE, 2}, {ACE, 3}, {KING, 2}}, true, GIVES_UP,
     {{KING, 2}}, {{ACE, 2}, {ACE, 3}}},

    // Beating.
    {"QueenIsTrumpedDespiteLowPlain",
     {{QUEEN, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, false, BEATS,
     {{SIX, 0}}, {{JACK, 2}, {KING, 2}, {ACE, 3}}},
    {"CheapCardTrumpedWithoutLowPlain",
     {{NINE, 1}}, {{SIX, 0}, {QUEEN, 2}, {KING, 2}, {ACE, 3}}, false, BEATS,
     {{SIX, 0}}, {{QUEEN, 2}, {KING, 2}, {ACE, 3}}},
    {"TrumpAnswerRaisedToTrumpAce",
     {{QUEEN, 1}}, {{SIX, 0}, {ACE, 0}, {KING, 2}, {TEN, 3}}, false, BEATS,
     {{ACE, 0}}, {{SIX, 0}, {KING, 2}, {TEN, 3}}},
    {"TrumpAnswerNotRaisedOncePackIsOut",
     {{QUEEN, 1}}, {{SIX, 0}, {ACE, 0}, {KING, 2}, {TEN, 3}}, true, BEATS,
     {{SIX, 0}}, {{ACE, 0}, {KING, 2}, {TEN, 3}}},
    {"PlainAnswerStillRaisedOncePackIsOut",
     {{SIX, 1}}, {{SEVEN, 1}, {KING, 1}, {SIX, 2}}, true, BEATS,
     {{KING, 1}}, {{SEVEN, 1}, {SIX, 2}}},
    {"TrumpLeadBeatenWithoutLowPlain",
     {{EIGHT, 0}}, {{KING, 0}, {QUEEN, 3}, {ACE, 3}, {TEN, 1}}, false, BEATS,
     {{KING, 0}}, {{QUEEN, 3}, {ACE, 3}, {TEN, 1}}},
    {"TwoTrumpsLedBeatenDespiteLowPlain",
     {{EIGHT, 0}, {NINE, 0}}, {{KING, 0}, {SEVEN, 3}, {ACE, 0}, {QUEEN, 2}}, false, BEATS,
     {{KING, 0}, {ACE, 0}}, {{SEVEN, 3}, {QUEEN, 2}}},
    {"LowTrumpIsNoLowPlainCard",
     {{EIGHT, 0}}, {{KING, 0}, {SIX, 0}, {QUEEN, 3}, {ACE, 3}}, false, BEATS,
     {{KING, 0}}, {{SIX, 0}, {QUEEN, 3}, {ACE, 3}}},
    {"LowestHigherCardNotFirstAndNineNotRaised",
     {{SIX, 1}}, {{NINE, 1}, {SEVEN, 1}, {SIX, 2}, {EIGHT, 3}}, false, BEATS,
     {{SEVEN, 1}}, {{NINE, 1}, {SIX, 2}, {EIGHT, 3}}},
    {"TwoLedEachGetsLowestHigher",
     {{SEVEN, 1}, {KING, 1}}, {{EIGHT, 1}, {ACE, 1}, {NINE, 2}, {SIX, 3}}, false, BEATS,
     {{EIGHT, 1}, {ACE, 1}}, {{NINE, 2}, {SIX, 3}}},
    {"TwoLedAnsweredInLedOrder",
     {{SEVEN, 1}, {NINE, 1}}, {{EIGHT, 1}, {KING, 1}, {SIX, 2}, {SEVEN, 3}}, false, BEATS,
     {{EIGHT, 1}, {KING, 1}}, {{SIX, 2}, {SEVEN, 3}}},
    {"TwoLedInReverseOrder",
     {{NINE, 1}, {SEVEN, 1}}, {{EIGHT, 1}, {KING, 1}, {SIX, 2}, {SEVEN, 3}}, false, BEATS,
     {{KING, 1}, {EIGHT, 1}}, {{SIX, 2}, {SEVEN, 3}}},
    {"RaiseSendsAnswerBackIntoRaisedCardsCell",
     {{SIX, 1}, {EIGHT, 1}}, {{SEVEN, 1}, {QUEEN, 1}, {KING, 1}, {NINE, 2}}, false, BEATS,
     {{KING, 1}, {QUEEN, 1}}, {{SEVEN, 1}, {NINE, 2}}},
    {"RaiseClimbsThroughTheHand",
     {{SIX, 1}, {SEVEN, 1}}, {{EIGHT, 1}, {NINE, 1}, {KING, 1}, {ACE, 1}}, false, BEATS,
     {{ACE, 1}, {KING, 1}}, {{EIGHT, 1}, {NINE, 1}}},
    {"SeveralLedCheapCardsAreTrumped",
     {{SEVEN, 1}, {NINE, 1}}, {{SIX, 0}, {JACK, 2}, {EIGHT, 0}, {SEVEN, 3}}, false, BEATS,
     {{SIX, 0}, {EIGHT, 0}}, {{JACK, 2}, {SEVEN, 3}}},
    {"MixedLeadEachCardAnsweredOnItsOwn",
     {{SIX, 1}, {SIX, 2}, {SIX, 3}}, {{SEVEN, 1}, {EIGHT, 2}, {SIX, 0}, {ACE, 3}}, false, BEATS,
     {{SEVEN, 1}, {EIGHT, 2}, {ACE, 3}}, {{SIX, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChooseAnswerTest, testing::ValuesIn(answer_cases),
                         [](const testing::TestParamInfo<AnswerCase>& param) {
                             // The case name becomes part of the test name, so it has to be unique
                             // and made of letters and digits.
                             return std::string(param.param.name);
                         });

}  // namespace
