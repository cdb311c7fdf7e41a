// The computer's choice of lead, from the hand, the trump and, once the pack is
// out, the suits in the human's hand. Suit 0 is trump throughout.
#include <gtest/gtest.h>

#include <string>

#include "opponent/choose.h"
#include "tests/opponent/cards.h"

namespace {

using namespace opp_test;

// One choice of lead. Laid and kept together hold the whole hand, each in the order of its cells.
struct LeadCase {
    const char* name;
    Cards hand;  // the computer's hand in cell order
    bool pack_empty;
    Cards your;  // the human's hand (looked at only with the pack empty)
    Cards laid;
    Cards kept;
};

class ChooseLeadTest : public testing::TestWithParam<LeadCase> {};

TEST_P(ChooseLeadTest, LaysTheExpectedSuit) {
    const LeadCase& c = GetParam();
    // The rows put the rules in order: with the pack out, a plain suit the human lacks comes
    // first, the lowest number if there are two. Otherwise the longest plain suit is taken, the
    // lower number on equal lengths, and a lone TEN or ACE is then replaced.
    LeadChoice lead = choose_lead(card_set(c.hand), 0, c.pack_empty, card_set(c.your));
    EXPECT_EQ(card_list(lead.laid), c.laid);
    EXPECT_EQ(card_list(lead.kept), c.kept);
}

// Has a card of each suit, so it offers no suit that the human lacks. It must stay ahead of
// lead_cases, whose rows copy it during initialisation, which follows the order of definition
// within a source file.
const Cards any_human = {{SIX, 1}, {SEVEN, 2}, {EIGHT, 3}, {NINE, 0}};

// In SingletonAceGivesWayToLowestPlain the three plain suits have one card each, so suit 1 and its
// ACE come out first, and the ACE then gives way to the lowest plain card, SIX 3. If the lowest
// plain card is itself a TEN, as with ACE 1 and TEN 2, all the trumps are led, or TEN 2 when there
// is no trump. A lone KING stays.
const LeadCase lead_cases[] = {
    {"SingleCardLedWhateverItIs", {{ACE, 2}}, true, {{SIX, 2}}, {{ACE, 2}}, {}},
    {"SingleTrumpLed", {{TEN, 0}}, true, {{SIX, 2}}, {{TEN, 0}}, {}},
    {"OnlyTrumpsAllLed",
     {{SIX, 0}, {ACE, 0}, {SEVEN, 0}, {NINE, 0}}, false, any_human,
     {{SIX, 0}, {ACE, 0}, {SEVEN, 0}, {NINE, 0}}, {}},
    {"LongestPlainSuit",
     {{SEVEN, 1}, {NINE, 1}, {ACE, 2}, {SIX, 0}}, false, any_human,
     {{SEVEN, 1}, {NINE, 1}}, {{ACE, 2}, {SIX, 0}}},
    {"EqualLengthsLowerSuitWinsInHandOrder",
     {{EIGHT, 3}, {QUEEN, 1}, {SIX, 3}, {TEN, 1}}, false, any_human,
     {{QUEEN, 1}, {TEN, 1}}, {{EIGHT, 3}, {SIX, 3}}},
    {"LongerTrumpSuitDoesNotCount",
     {{SIX, 0}, {SEVEN, 0}, {EIGHT, 0}, {KING, 3}}, false, any_human,
     {{KING, 3}}, {{SIX, 0}, {SEVEN, 0}, {EIGHT, 0}}},
    {"SingletonAceGivesWayToLowestPlain",
     {{ACE, 1}, {KING, 2}, {SIX, 3}, {QUEEN, 0}}, false, any_human,
     {{SIX, 3}}, {{ACE, 1}, {KING, 2}, {QUEEN, 0}}},
    {"OfEqualLowRanksTheFirstMetStays",
     {{TEN, 1}, {SIX, 3}, {SIX, 2}, {QUEEN, 0}}, false, any_human,
     {{SIX, 3}}, {{TEN, 1}, {SIX, 2}, {QUEEN, 0}}},
    {"SingletonKingStaysThoughLowerHeld",
     {{KING, 1}, {SIX, 2}, {QUEEN, 0}, {ACE, 0}}, false, any_human,
     {{KING, 1}}, {{SIX, 2}, {QUEEN, 0}, {ACE, 0}}},
    {"OnlyHighPlainCardsSwitchToTrumps",
     {{ACE, 1}, {TEN, 2}, {SEVEN, 0}, {JACK, 0}}, false, any_human,
     {{SEVEN, 0}, {JACK, 0}}, {{ACE, 1}, {TEN, 2}}},
    {"OnlyHighPlainCardsNoTrumpLeadsLowestHigh",
     {{ACE, 1}, {TEN, 2}}, true, {{SIX, 1}, {SEVEN, 2}},
     {{TEN, 2}}, {{ACE, 1}}},
    {"PackEmptyLeadsSuitHumanLacksOverLongest",
     {{SIX, 1}, {EIGHT, 2}, {NINE, 2}, {KING, 2}}, true, {{SEVEN, 2}, {JACK, 3}, {SIX, 0}, {ACE, 2}},
     {{SIX, 1}}, {{EIGHT, 2}, {NINE, 2}, {KING, 2}}},
    {"PackEmptyLowestLackingSuitNumberWins",
     {{ACE, 3}, {SIX, 2}, {EIGHT, 1}, {QUEEN, 1}}, true, {{SEVEN, 2}, {SIX, 0}, {NINE, 2}, {TEN, 0}},
     {{EIGHT, 1}, {QUEEN, 1}}, {{ACE, 3}, {SIX, 2}}},
    {"PackEmptyLackingSuitBeatsSingletonRule",
     {{ACE, 1}, {SIX, 2}, {KING, 0}}, true, {{SEVEN, 2}, {SIX, 3}, {NINE, 0}},
     {{ACE, 1}}, {{SIX, 2}, {KING, 0}}},
    {"PackEmptyHumanVoidOnlyInTrumpsFollowsLengths",
     {{NINE, 1}, {QUEEN, 1}, {EIGHT, 2}, {JACK, 0}}, true, {{SIX, 1}, {SEVEN, 2}, {KING, 3}, {ACE, 3}},
     {{NINE, 1}, {QUEEN, 1}}, {{EIGHT, 2}, {JACK, 0}}},
    {"PackNotEmptyIgnoresHumansHand",
     {{SIX, 1}, {EIGHT, 2}, {NINE, 2}, {KING, 2}}, false, {{SEVEN, 2}, {JACK, 3}, {SIX, 0}, {ACE, 2}},
     {{EIGHT, 2}, {NINE, 2}, {KING, 2}}, {{SIX, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChooseLeadTest, testing::ValuesIn(lead_cases),
                         [](const testing::TestParamInfo<LeadCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
