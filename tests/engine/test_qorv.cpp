// Special hands: which hands they are, and how IfQorv lays one as the lead.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/qorv.h"
#include "tests/engine/engine_support.h"

using namespace eng_test;

namespace {

// A code is also the number of cards laid from the front of the hand: 4 lays the whole hand, 3
// lays cells 0 to 2, and 0 means there is no special hand.
struct CodeCase {
    const char* what;
    std::vector<CardCell> hand;
    i16 trump;
    i16 code;
    std::vector<CardCell> after;  // the hand after the test (empty: unchanged)
};

// For code 3 the odd card must end in cell 3, so it trades places with the card there and the
// others stay put: with trump 1, the seven and aces 0, 1, 2 become aces 2, 0, 1 and the seven.
// With trump 3 the same hand lacks the trump ace, gets 0 and must keep its order.
const CodeCase CODE_CASES[] = {
    {"a: four of a plain suit", {{SIX, 1}, {NINE, 1}, {KING, 1}, {ACE, 1}}, 0, 4, {}},
    {"a: four trumps", {{SIX, 0}, {NINE, 0}, {KING, 0}, {ACE, 0}}, 0, 4, {}},
    {"b: tens and aces with a trump ten", {{TEN, 0}, {ACE, 1}, {TEN, 2}, {ACE, 3}}, 2, 4, {}},
    {"b: four aces", {{ACE, 0}, {ACE, 1}, {ACE, 2}, {ACE, 3}}, 1, 4, {}},
    {"b: three aces with the trump ace and a ten",
     {{ACE, 0}, {TEN, 2}, {ACE, 1}, {ACE, 3}}, 3, 4, {}},
    {"b: three plain aces and the trump ten", {{ACE, 0}, {ACE, 1}, {ACE, 2}, {TEN, 3}}, 3, 4, {}},
    {"tens and aces without a trump", {{TEN, 0}, {ACE, 1}, {TEN, 2}, {TEN, 1}}, 3, 0, {}},
    {"c: the seven before three aces with the trump ace",
     {{SEVEN, 3}, {ACE, 0}, {ACE, 1}, {ACE, 2}}, 1, 3,
     {{ACE, 2}, {ACE, 0}, {ACE, 1}, {SEVEN, 3}}},
    {"the seven before three plain aces", {{SEVEN, 3}, {ACE, 0}, {ACE, 1}, {ACE, 2}}, 3, 0, {}},
    {"c: the odd card in cell 1", {{ACE, 0}, {NINE, 2}, {ACE, 1}, {ACE, 3}}, 0, 3,
     {{ACE, 0}, {ACE, 3}, {ACE, 1}, {NINE, 2}}},
    {"d: three plain aces and a plain ten", {{ACE, 0}, {ACE, 1}, {ACE, 2}, {TEN, 0}}, 3, 3, {}},
    {"three plain aces and a king", {{ACE, 0}, {ACE, 1}, {ACE, 2}, {KING, 0}}, 3, 0, {}},
    {"two aces with the trump ace", {{ACE, 0}, {ACE, 1}, {KING, 2}, {TEN, 0}}, 1, 0, {}},
};

TEST(SpecialHandTest, CodesOfHandsOfFour) {
    KMAX = 4;
    for (const CodeCase& c : CODE_CASES) {
        SCOPED_TRACE(c.what);
        TRUMP = c.trump;
        // Rows without a reordered hand expect the original order, so they also prove that the
        // test moved no card.
        const std::vector<CardCell> after = c.after.empty() ? c.hand : c.after;
        for (int side = 0; side < 2; ++side) {
            CardCell* hand = side == 0 ? YOURCARDS : MYCARDS;
            set_cells(hand, {c.hand[0], c.hand[1], c.hand[2], c.hand[3]});
            EXPECT_EQ(side == 0 ? IfYourQorv() : IfMyQorv(), c.code) << "side " << side;
            EXPECT_EQ(cells_of(hand), after) << "side " << side;
        }
    }
}

// Three of a suit, or the trump ten with two aces, give 0 here; those patterns need a hand of
// four. Three aces still need the trump ace among them: trump 1 gives 3, trump 3 gives 0.
TEST(SpecialHandTest, HandsOfThreeCountOnlyAcesWithTheTrumpAce) {
    KMAX = 3;
    struct {
        std::vector<CardCell> hand;
        i16 trump, code;
    } cases[] = {
        {{{ACE, 0}, {ACE, 1}, {ACE, 2}}, 1, 3},
        {{{ACE, 0}, {ACE, 1}, {ACE, 2}}, 3, 0},
        {{{SIX, 1}, {NINE, 1}, {KING, 1}}, 1, 0},
        {{{TEN, 1}, {ACE, 1}, {ACE, 2}}, 1, 0},
    };
    for (const auto& c : cases) {
        TRUMP = c.trump;
        set_cells(YOURCARDS, {c.hand[0], c.hand[1], c.hand[2]});
        EXPECT_EQ(IfYourQorv(), c.code) << "trump " << c.trump;
        EXPECT_EQ(cells_of(YOURCARDS), c.hand);
    }
}

// IfQorv on the table. Suit 1 is trump; the computer answers by its own rules
// and the human by the fixture's Enter, which lays the whole hand he must lay.
class LayingSpecialHands : public Table {
protected:
    Tones tones;
    // A snapshot from the first wait only. Later waits must not overwrite it, because it tells
    // whether IfQorv paused before or after laying the hand.
    struct FirstWait {
        bool seen = false;
        bool laid = false;  // the special hand was already on the table
        int top_label = 0, bottom_label = 0;
        std::vector<CardCell> your_hand;
    } first;

    void SetUp() override {
        Table::SetUp();
        readable_labels();
        tones.listen();
        TRUMP = 1;
        KOLVO = 20;
        KMAX = OURK = 4;
        // A score of -1 means no trick taken yet; collecting then counts from 0, so a first trick
        // of 21 points gives 21, not 20.
        YOURSCORE = MYSCORE = -1;
        on_wait([this] {
            if (first.seen) return;
            first.seen = true;
            // An empty cell has rank -1, so a rank of 0 or more in cell 0 means a lead is down.
            // This holds only if both trick rows were emptied before the call.
            first.laid = YOURMOVE[0].rank >= 0 || MYMOVE[0].rank >= 0;
            first.top_label = count_colour(150, 12, 258, 36, 10);
            first.bottom_label = count_colour(150, 312, 258, 336, 10);
            first.your_hand = cells_of(YOURCARDS);
        });
    }
};

// The two fours are of plain suits, and neither plain hand holds a trump or more than one card of
// the suit led against it, so the answerer cannot beat the whole lead.
const std::vector<CardCell> HUMAN_FOUR = {{SIX, 2}, {SEVEN, 2}, {EIGHT, 2}, {NINE, 2}};
const std::vector<CardCell> HUMAN_PLAIN = {{KING, 3}, {TEN, 0}, {ACE, 2}, {JACK, 0}};
const std::vector<CardCell> COMPUTER_FOUR = {{SIX, 3}, {SEVEN, 3}, {NINE, 3}, {QUEEN, 3}};
const std::vector<CardCell> COMPUTER_PLAIN = {{KING, 0}, {TEN, 2}, {ACE, 0}, {JACK, 3}};
// Three aces with the trump ace, the odd card first: the test moves it to cell 3.
const std::vector<CardCell> HUMAN_ACES = {{SEVEN, 3}, {ACE, 0}, {ACE, 1}, {ACE, 2}};

struct LayCase {
    const char* what;
    i16 move;
    std::vector<CardCell> yours, mine;
    int laid_by;          // whose special hand is laid
    bool label_at_top;    // the computer's turn label, above its hand
    bool waits_first;     // getch before the hand is laid
    bool turn_tone;
    std::vector<CardCell> your_hand_at_first_wait;
};

// The side due is served first when both hold a special hand. Label and tone follow the side due,
// not the side that lays; the early wait comes only when the human is due and lays his own. In the
// row with HUMAN_ACES the computer lays, yet the human's hand is already reordered, so his hand is
// tested too.
const LayCase LAY_CASES[] = {
    {"human due, his own", 0, HUMAN_FOUR, COMPUTER_PLAIN, 0, false, true, true, HUMAN_FOUR},
    {"human due, the computer's", 0, HUMAN_PLAIN, COMPUTER_FOUR, 1, false, false, true,
     HUMAN_PLAIN},
    {"computer due, its own", 1, HUMAN_PLAIN, COMPUTER_FOUR, 1, true, false, false, HUMAN_PLAIN},
    {"computer due, the human's", 1, HUMAN_FOUR, COMPUTER_PLAIN, 0, true, false, false, {}},
    {"computer due, both hold one", 1, HUMAN_ACES, COMPUTER_FOUR, 1, true, false, false,
     {{ACE, 2}, {ACE, 0}, {ACE, 1}, {SEVEN, 3}}},
    {"human due, both hold one", 0, HUMAN_FOUR, COMPUTER_FOUR, 0, false, true, true, HUMAN_FOUR},
};

TEST_F(LayingSpecialHands, WhoLaysWithWhichLabelWaitAndTone) {
    for (const LayCase& c : LAY_CASES) {
        SCOPED_TRACE(c.what);
        // The wait hook writes into this member, so without the reset every later row would be
        // checked against the first row's snapshot.
        first = FirstWait{};
        tones.played.clear();
        MOVE = c.move;
        // Laying four cards brings OURK down to 0, so it has to be restored for each row.
        KMAX = OURK = 4;
        set_cells(YOURCARDS, {c.yours[0], c.yours[1], c.yours[2], c.yours[3]});
        set_cells(MYCARDS, {c.mine[0], c.mine[1], c.mine[2], c.mine[3]});
        // Collecting a trick leaves its cards in these cells; left there, they would make the next
        // row's snapshot report a hand as laid.
        set_cells(YOURMOVE, {});
        set_cells(MYMOVE, {});
        Trace trace;

        ASSERT_EQ(IfQorv(), 1);

        const char* laid_by = c.laid_by == 0 ? "human" : "computer";
        const char* answerer = c.laid_by == 0 ? "computer" : "human";
        std::vector<std::string> leads = trace.events("lead");
        ASSERT_EQ(leads.size(), 1u);
        EXPECT_EQ(leads[0].find(std::string("{\"ev\":\"lead\",\"side\":\"") + laid_by), 0u)
            << leads[0];
        std::vector<std::string> answers = trace.events("answer");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].find(std::string("{\"ev\":\"answer\",\"side\":\"") + answerer), 0u)
            << answers[0];
        EXPECT_EQ(trace.events("trick").size(), 1u);

        ASSERT_TRUE(first.seen);
        EXPECT_EQ(first.laid, !c.waits_first);
        EXPECT_EQ(first.top_label > 0, c.label_at_top);
        EXPECT_EQ(first.bottom_label > 0, !c.label_at_top);
        if (!c.your_hand_at_first_wait.empty()) {
            EXPECT_EQ(first.your_hand, c.your_hand_at_first_wait);
        }
        const std::vector<unsigned> p = tones.pitches();
        // Only the 300 Hz turn tone is counted, so other sounds made during the trick do not
        // matter.
        EXPECT_EQ(std::count(p.begin(), p.end(), 300u), c.turn_tone ? 1 : 0);
        // Both labels are gone again.
        EXPECT_EQ(count_colour(150, 12, 258, 36, 10), 0);
        EXPECT_EQ(count_colour(150, 312, 258, 336, 10), 0);
        EXPECT_EQ(OURK, 0);
    }
}

TEST_F(LayingSpecialHands, ThreeAcesLeaveTheOddCardAtTheFront) {
    MOVE = 0;
    set_cells(YOURCARDS, {HUMAN_ACES[0], HUMAN_ACES[1], HUMAN_ACES[2], HUMAN_ACES[3]});
    set_cells(MYCARDS, {COMPUTER_PLAIN[0], COMPUTER_PLAIN[1], COMPUTER_PLAIN[2],
                        COMPUTER_PLAIN[3]});
    // Stale kings fill the trick row so that the check on cell 3 proves a lead of three cards
    // clears the fourth cell.
    set_cells(YOURMOVE, {{KING, 2}, {KING, 2}, {KING, 2}, {KING, 2}});
    Trace trace;
    ASSERT_EQ(IfQorv(), 1);
    // Laid: cells 0..2 after the reordering; the seven alone in the hand.
    EXPECT_EQ(trace.events("lead").at(0),
              "{\"ev\":\"lead\",\"side\":\"human\",\"cards\":[[8,2],[8,0],[8,1]],\"qorv\":3}");
    EXPECT_EQ(cells_of(YOURCARDS), (std::vector<CardCell>{{SEVEN, 3}}));
    EXPECT_EQ(YOURMOVE[3].rank, -1);
    EXPECT_EQ(OURK, 1);
    // The three aces with the trump ace cannot be beaten.
    EXPECT_EQ(MOVE, 0);
}

// With no special hand on either side, IfQorv must return 0 before it draws a label, sounds a
// tone, waits or records an event.
TEST_F(LayingSpecialHands, NoSpecialHandPlaysNothing) {
    MOVE = 1;
    set_cells(YOURCARDS, {HUMAN_PLAIN[0], HUMAN_PLAIN[1], HUMAN_PLAIN[2], HUMAN_PLAIN[3]});
    set_cells(MYCARDS, {COMPUTER_PLAIN[0], COMPUTER_PLAIN[1], COMPUTER_PLAIN[2],
                        COMPUTER_PLAIN[3]});
    Trace trace;
    EXPECT_EQ(IfQorv(), 0);
    EXPECT_FALSE(first.seen);
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_TRUE(tones.played.empty());
    EXPECT_EQ(OURK, 4);
    EXPECT_EQ(count_colour(150, 12, 258, 36, 10), 0);
}

}  // namespace
