// The human's lead and answer: refused picks, the pairing of the answer with
// the lead, and who takes the trick.
#include <gtest/gtest.h>

#include "engine/human.h"
#include "platform/dos.h"
#include "tests/engine/engine_support.h"

using namespace eng_test;

namespace {

// Queues the keys that pick the cards at these hand positions (ascending)
// and confirm: the marker starts on card 0.
void pick(std::initializer_list<int> positions) {
    // The marker position is carried from card to card and only moves right, hence the ascending
    // order. Positions 0 and 2 give Space, Right, Right, Space, Enter.
    int at = 0;
    for (int p : positions) {
        for (; at < p; ++at) qor_test::press(qor_test::RIGHT);
        qor_test::press(qor_test::SPACE);
    }
    qor_test::press(qor_test::ENTER);
}

class HumanTurn : public Table {
protected:
    Tones tones;
    void SetUp() override {
        Table::SetUp();
        readable_labels();
        tones.listen();
        // A pack neither full (36) nor used up.
        KOLVO = 20;
        // A score of -1 stands for a side that has not taken a trick, which differs from a trick
        // worth 0 points.
        YOURSCORE = MYSCORE = -1;
    }
};

TEST_F(HumanTurn, AMixedLeadIsRefusedAndPickedAgain) {
    // With OURK equal to KMAX the hand is full and the human leads, so the number of cards is his
    // choice.
    KMAX = OURK = 4;
    MOVE = 0;
    set_cells(YOURCARDS, {{SIX, 0}, {SEVEN, 1}, {EIGHT, 0}, {NINE, 2}});
    Trace trace;
    // Both attempts are queued before the single call: suits 0 and 1 are refused, then the same
    // YourMove1 goes on to the second pick, two cards of suit 0.
    pick({0, 1});
    pick({0, 2});
    YourMove1();

    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{
                  "{\"ev\":\"refused\",\"side\":\"human\",\"role\":\"lead\","
                  "\"cards\":[[0,0],[1,1]]}",
                  "{\"ev\":\"lead\",\"side\":\"human\",\"cards\":[[0,0],[2,0]],\"qorv\":0}"}));
    EXPECT_EQ(cells_of(YOURMOVE), (std::vector<CardCell>{{SIX, 0}, {EIGHT, 0}}));
    // The cards kept close up to the front in their old order, and the freed cells behind them get
    // rank -1.
    EXPECT_EQ(cells_of(YOURCARDS), (std::vector<CardCell>{{SEVEN, 1}, {NINE, 2}}));
    EXPECT_EQ(YOURCARDS[2].rank, -1);
    EXPECT_EQ(YOURCARDS[3].rank, -1);
    EXPECT_EQ(OURK, 2);
    EXPECT_EQ(qor_test::pending(), 0);
}

TEST_F(HumanTurn, TheWholeHandOfOneSuitMayBeLed) {
    KMAX = OURK = 3;
    set_cells(YOURCARDS, {{SIX, 1}, {KING, 1}, {ACE, 1}});
    pick({0, 1, 2});
    const auto t0 = dos::clock_ms();
    YourMove1();
    EXPECT_EQ(cells_of(YOURMOVE), (std::vector<CardCell>{{SIX, 1}, {KING, 1}, {ACE, 1}}));
    EXPECT_TRUE(cells_of(YOURCARDS).empty());
    EXPECT_EQ(OURK, 0);
    // The lead lets at least 50 ms pass on the DOS clock, yet sounds no tone.
    EXPECT_GE(dos::clock_ms() - t0, 50);
    EXPECT_TRUE(tones.played.empty());
}

TEST_F(HumanTurn, AnAnswerOfTheWrongSizeIsRefused) {
    // Three cards led: answers of two and of four cards are refused.
    KMAX = 4;
    // The answer must have KMAX - OURK cards, here 4 - 1 = 3.
    OURK = 1;
    MOVE = 1;
    TRUMP = 3;
    set_cells(MYMOVE, {{SIX, 0}, {SEVEN, 0}, {EIGHT, 0}});
    set_cells(YOURCARDS, {{NINE, 0}, {JACK, 0}, {QUEEN, 0}, {SIX, 2}});
    Trace trace;
    pick({0, 1});
    pick({0, 1, 2, 3});
    pick({0, 1, 2});
    YourMove2();

    std::vector<std::string> refused = trace.events("refused");
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "{\"ev\":\"refused\",\"side\":\"human\",\"role\":\"answer\","
                           "\"cards\":[[3,0],[4,0]]}",
                           "{\"ev\":\"refused\",\"side\":\"human\",\"role\":\"answer\","
                           "\"cards\":[[3,0],[4,0],[5,0],[0,2]]}"}));
    EXPECT_EQ(cells_of(YOURCARDS), (std::vector<CardCell>{{SIX, 2}}));
    EXPECT_EQ(MOVE, 0);
}

struct AnswerCase {
    const char* what;
    i16 trump;
    std::vector<CardCell> led;
    std::vector<CardCell> hand;
    std::vector<int> picked;          // hand positions; all of them when the whole lead is answered
    int taker;                        // 0 the human, 1 the computer
    // When the human takes the trick, each card lies at the index of the led card it beats. When
    // he loses it, the cards stay in hand order.
    std::vector<CardCell> laid;       // YOURMOVE afterwards
    std::vector<CardCell> kept;       // YOURCARDS afterwards
};

// Led cards are served in order, so an early choice can spoil a later one. In the four tens, suits
// 2 and 1 take their aces and the plain ten of suit 0 takes the first trump in hand. If that is
// the ace, only the king is left for the ten of trumps, which it does not beat, and the computer
// takes the trick. With the king first, the ace remains and the human wins.
const AnswerCase ANSWER_CASES[] = {
    {"each led card takes the lowest higher card of its suit", 0,
     {{SEVEN, 2}, {KING, 2}}, {{ACE, 2}, {EIGHT, 2}, {SIX, 1}, {NINE, 3}}, {0, 1}, 0,
     {{EIGHT, 2}, {ACE, 2}}, {{SIX, 1}, {NINE, 3}}},
    {"a led card without a higher card of its suit takes a trump", 3,
     {{NINE, 0}, {KING, 0}}, {{ACE, 0}, {SIX, 3}, {SEVEN, 1}, {EIGHT, 1}}, {0, 1}, 0,
     {{ACE, 0}, {SIX, 3}}, {{SEVEN, 1}, {EIGHT, 1}}},
    {"four tens: the first trump in hand order goes to a plain ten", 3,
     {{TEN, 2}, {TEN, 1}, {TEN, 0}, {TEN, 3}}, {{ACE, 3}, {KING, 3}, {ACE, 2}, {ACE, 1}},
     {0, 1, 2, 3}, 1, {{ACE, 3}, {KING, 3}, {ACE, 2}, {ACE, 1}}, {}},
    {"four tens with the king of trumps before its ace", 3,
     {{TEN, 2}, {TEN, 1}, {TEN, 0}, {TEN, 3}}, {{KING, 3}, {ACE, 3}, {ACE, 2}, {ACE, 1}},
     {0, 1, 2, 3}, 0, {{ACE, 2}, {ACE, 1}, {KING, 3}, {ACE, 3}}, {}},
    {"a plain ace does not beat a led trump six", 0,
     {{SIX, 0}}, {{SEVEN, 2}, {ACE, 1}, {KING, 3}, {EIGHT, 2}}, {1}, 1,
     {{ACE, 1}}, {{SEVEN, 2}, {KING, 3}, {EIGHT, 2}}},
    {"a higher trump beats a led trump", 0,
     {{SIX, 0}}, {{SEVEN, 2}, {NINE, 0}, {KING, 3}, {EIGHT, 2}}, {1}, 0,
     {{NINE, 0}}, {{SEVEN, 2}, {KING, 3}, {EIGHT, 2}}},
    {"a card of a third suit gives the trick up, in hand order", 0,
     {{NINE, 1}, {SEVEN, 1}}, {{KING, 1}, {ACE, 2}, {SIX, 3}}, {1, 2}, 1,
     {{ACE, 2}, {SIX, 3}}, {{KING, 1}}},
};

TEST_F(HumanTurn, AnswersArePairedWithTheLead) {
    for (const AnswerCase& c : ANSWER_CASES) {
        SCOPED_TRACE(c.what);
        tones.played.clear();
        YOURSCORE = MYSCORE = -1;
        TRUMP = c.trump;
        MOVE = 1;
        KMAX = static_cast<i16>(c.hand.size());
        // OURK is the count left after the answer: a hand of 4 against 2 led cards gives 2, and 0
        // means the whole hand must go.
        OURK = static_cast<i16>(KMAX - c.led.size());
        // Emptied before the copy, since a case may lead fewer cards than the one before it, as
        // when one card follows four tens.
        set_cells(MYMOVE, {});
        for (std::size_t i = 0; i < c.led.size(); ++i) MYMOVE[i] = c.led[i];
        set_cells(YOURCARDS, {});
        for (std::size_t i = 0; i < c.hand.size(); ++i) YOURCARDS[i] = c.hand[i];
        // One Space lays the whole hand without Enter, so the picked positions are not used in
        // this branch.
        if (OURK == 0) qor_test::press(qor_test::SPACE);  // the whole hand at once
        else {
            int at = 0;
            for (int p : c.picked) {
                for (; at < p; ++at) qor_test::press(qor_test::RIGHT);
                qor_test::press(qor_test::SPACE);
            }
            qor_test::press(qor_test::ENTER);
        }
        Trace trace;
        YourMove2();

        EXPECT_EQ(MOVE, c.taker);
        EXPECT_EQ(cells_of(YOURMOVE), c.laid);
        EXPECT_EQ(cells_of(YOURCARDS), c.kept);
        // The trick's points go to the taker; the other keeps -1.
        int points = 0;
        for (const CardCell& x : c.led) points += CardScore(x.rank);
        for (const CardCell& x : c.laid) points += CardScore(x.rank);
        // The first trick replaces the -1 instead of adding to it, so the taker's score is exactly
        // the sum of the led and laid cards.
        EXPECT_EQ(c.taker == 0 ? YOURSCORE : MYSCORE, points);
        EXPECT_EQ(c.taker == 0 ? MYSCORE : YOURSCORE, -1);
        // A trick sounds one tone of 100 ms, at 600 if the human takes it and at 100 if the
        // computer does.
        EXPECT_EQ(tones.pitches(), (std::vector<unsigned>{c.taker == 0 ? 600u : 100u}));
        ASSERT_EQ(tones.played.size(), 1u);
        EXPECT_EQ(tones.played[0].ms, 100);
        // The answer is judged once, before the trick is collected.
        std::vector<std::string> lines = trace.lines();
        // Exactly two events are expected, and the check must stop the test before lines[0] and
        // lines[1] are read.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find(c.taker == 0 ? "\"taker\":\"human\"}" : "\"taker\":\"computer\"}"),
                  std::string::npos)
            << lines[0];
        EXPECT_EQ(lines[1].find("{\"ev\":\"trick\""), 0u) << lines[1];
    }
}

TEST_F(HumanTurn, NoSoundWhenItIsSwitchedOff) {
    SND = 0;
    MOVE = 1;
    KMAX = 1;
    OURK = 0;
    set_cells(MYMOVE, {{SIX, 2}});
    set_cells(YOURCARDS, {{SEVEN, 2}});
    // No key is queued, as the only card in hand is the whole answer. The seven beats the six of
    // its own suit whatever the trump is, so TRUMP needs no value here.
    YourMove2();
    EXPECT_EQ(MOVE, 0);
    EXPECT_TRUE(tones.played.empty());
}

}  // namespace
