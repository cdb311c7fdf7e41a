// MyMove1 and MyMove2 on the headless table: what they leave in the globals,
// the trace events they write, the pointer pulled off the human's hand and the
// take tone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/globals.h"
#include "engine/computer.h"
#include "platform/backend.h"
#include "tests/opponent/cards.h"
#include "tests/support/game_fixture.h"
#include "tests/support/trace_lines.h"

namespace {

using namespace opp_test;

// Keeps every tone the game plays.
struct ToneRecorder : plat::Speaker {
    std::vector<std::pair<std::int64_t, unsigned>> tones;
    void tone(std::int64_t at_ms, unsigned hz, bool) override { tones.emplace_back(at_ms, hz); }
};

// Writes all four cells whatever the hand's size: those past its end get rank -1, the mark of an
// empty cell, so nothing of an earlier deal stays behind.
void fill_cells(CardCell* cells, const Cards& cards) {
    for (int i = 0; i < 4; ++i) cells[i] = i < static_cast<int>(cards.size()) ? cards[i] : CardCell{-1, 0};
}

// Cells from the first empty one on must all be empty.
void ExpectClosedUp(const CardCell* cells, const Cards& filled, const char* what) {
    EXPECT_EQ(Filled(cells), filled) << what;
    for (std::size_t i = filled.size(); i < 4; ++i) EXPECT_EQ(cells[i].rank, -1) << what << " cell " << i;
}

class MoveTest : public testing::Test {
protected:
    void SetUp() override {
        qor_test::start_table();
        plat::Backend b = plat::backend();
        b.speaker = &speaker;
        plat::install(b);
        SND = 0;  // the moves play no tones here
        TRUMP = 0;
        // -1 tells an untouched score from a trick worth 0 points. The taker's score must equal
        // the trick's points exactly: 7 points from here leave 7, not 6.
        MYSCORE = YOURSCORE = -1;
        // Leftovers of an earlier trick, to be overwritten or emptied.
        for (CardCell& c : MYMOVE) c = {ACE, 3};
    }
    void TearDown() override {
        qor_test::stop();
    }

    // Both hands at the start of a trick the computer leads.
    void DealForLead(const Cards& mine, const Cards& yours, bool pack_empty) {
        fill_cells(MYCARDS, mine);
        fill_cells(YOURCARDS, yours);
        // One count serves KMAX and OURK, so `yours` must have as many cards as `mine`.
        KMAX = OURK = static_cast<i16>(mine.size());
        KOLVO = pack_empty ? 0 : 20;
    }
    // The human has led `led` out of a hand as big as the computer's.
    void DealForAnswer(const Cards& led, const Cards& mine, bool pack_empty) {
        fill_cells(YOURMOVE, led);
        fill_cells(MYCARDS, mine);
        KMAX = static_cast<i16>(mine.size());
        // The human's hand is already short by the cards led: two led against a hand of four leave
        // OURK at 2. `led` must not be longer than `mine`, or the filler hand below would get its
        // size from a negative count.
        OURK = static_cast<i16>(mine.size() - led.size());
        fill_cells(YOURCARDS, Cards(static_cast<std::size_t>(OURK), CardCell{SEVEN, 2}));
        KOLVO = pack_empty ? 0 : 20;
    }

    ToneRecorder speaker;
};

struct LeadMove {
    const char* name;
    Cards mine, yours;
    bool pack_empty;
    Cards laid, kept;
};

class MyMove1Test : public MoveTest, public testing::WithParamInterface<LeadMove> {};

TEST_P(MyMove1Test, StoresLeadAndClosesUpHand) {
    const LeadMove& c = GetParam();
    DealForLead(c.mine, c.yours, c.pack_empty);
    MyMove1();
    // OURK drops to the number of cards kept, while KMAX stays at the size before the lead: two
    // laid out of four give 2 and 4.
    EXPECT_EQ(OURK, static_cast<i16>(c.kept.size()));
    EXPECT_EQ(KMAX, static_cast<i16>(c.mine.size()));
    ExpectClosedUp(MYMOVE, c.laid, "MYMOVE");
    ExpectClosedUp(MYCARDS, c.kept, "MYCARDS");
}

// Suit 0 is trumps. In the first case the cards in cells 1 and 3 go out, and those in 0 and 2 must
// close up to 0 and 1 in their old order. In the last the human holds only suits 2 and 3, so the
// lone SIX of suit 1 is led.
const LeadMove lead_moves[] = {
    {"SuitTakenFromBetweenOtherCards",
     {{EIGHT, 3}, {SEVEN, 1}, {ACE, 2}, {NINE, 1}}, {{SIX, 1}, {SIX, 2}, {SIX, 3}, {SEVEN, 0}}, false,
     {{SEVEN, 1}, {NINE, 1}}, {{EIGHT, 3}, {ACE, 2}}},
    {"WholeHandOfTrumpsEmptiesIt",
     {{NINE, 0}, {SIX, 0}, {ACE, 0}}, {{SIX, 1}, {SIX, 2}, {SIX, 3}}, true,
     {{NINE, 0}, {SIX, 0}, {ACE, 0}}, {}},
    {"PackEmptySuitTheHumanLacks",
     {{EIGHT, 2}, {SIX, 1}, {KING, 2}}, {{SEVEN, 2}, {JACK, 3}, {ACE, 2}}, true,
     {{SIX, 1}}, {{EIGHT, 2}, {KING, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MyMove1Test, testing::ValuesIn(lead_moves),
                         [](const testing::TestParamInfo<LeadMove>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(MoveTest, MyMove1TracesTheComputersLead) {
    qor_test::TraceFile trace;
    DealForLead({{EIGHT, 3}, {SEVEN, 1}, {ACE, 2}, {NINE, 1}}, {{SIX, 1}, {SIX, 2}, {SIX, 3}, {SEVEN, 0}},
                false);
    MyMove1();
    std::vector<std::string> lines = trace.lines();
    ASSERT_EQ(lines.size(), 1u);
    // Each card is traced as rank, then suit, in the order laid: the SEVEN of suit 1 is [1,1], the
    // NINE [3,1].
    EXPECT_EQ(lines[0], R"({"ev":"lead","side":"computer","cards":[[1,1],[3,1]],"qorv":0})");
}

TEST_F(MoveTest, MyMove1PullsPointerOffTheHumansHand) {
    MOUSE = 1;
    plat::pointer_moved(300, 280);
    DealForLead({{SEVEN, 1}, {NINE, 1}, {ACE, 2}, {SIX, 0}}, {{SIX, 1}, {SIX, 2}, {SIX, 3}, {SEVEN, 0}},
                false);
    MyMove1();
    EXPECT_EQ(plat::mouse_view().x, 300);
    EXPECT_EQ(plat::mouse_view().y, 249);
    // The normal range is back: the pointer can go down to row 340 again.
    plat::pointer_moved(300, 345);
    // 345 is past the normal limit and is cut to 340. Had the move left its tighter limit in
    // force, the row would stop at 249.
    EXPECT_EQ(plat::mouse_view().y, 340);
}

struct AnswerMove {
    const char* name;
    Cards led, mine;
    bool pack_empty;
    Cards laid, kept;
    i16 move;    // who leads next: 1 the computer took the trick
    i16 points;  // the trick's card points, gone to the taker
};

class MyMove2Test : public MoveTest, public testing::WithParamInterface<AnswerMove> {};

TEST_P(MyMove2Test, StoresAnswerAndCollectsTrick) {
    const AnswerMove& c = GetParam();
    DealForAnswer(c.led, c.mine, c.pack_empty);
    // DealForAnswer has already taken the led cards off the count, so the answer must not change
    // OURK again.
    const i16 ourk = OURK;
    MyMove2();
    EXPECT_EQ(OURK, ourk);
    ExpectClosedUp(MYMOVE, c.laid, "MYMOVE");
    ExpectClosedUp(MYCARDS, c.kept, "MYCARDS");
    EXPECT_EQ(MOVE, c.move);
    EXPECT_EQ(c.move == 1 ? MYSCORE : YOURSCORE, c.points);
    EXPECT_EQ(c.move == 1 ? YOURSCORE : MYSCORE, -1);
}

// Points count both sides' cards: KING 4 and QUEEN 3 make 7, ACE 11 and TEN 10 make 21. In the
// first case the SEVEN could beat the SIX, but it must end up back in the hand with the KING laid
// in its place.
const AnswerMove answer_moves[] = {
    {"RaisedCardSentBackIntoHand",
     {{SIX, 1}, {EIGHT, 1}}, {{SEVEN, 1}, {QUEEN, 1}, {KING, 1}, {NINE, 2}}, false,
     {{KING, 1}, {QUEEN, 1}}, {{SEVEN, 1}, {NINE, 2}}, 1, 7},
    {"SingleCardTrumped",
     {{QUEEN, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, false,
     {{SIX, 0}}, {{JACK, 2}, {KING, 2}, {ACE, 3}}, 1, 3},
    {"GivesUpTwoCheapestCards",
     {{EIGHT, 1}, {KING, 1}}, {{NINE, 1}, {SIX, 2}, {TEN, 3}, {JACK, 2}}, false,
     {{SIX, 2}, {NINE, 1}}, {{TEN, 3}, {JACK, 2}}, 0, 4},
    {"LastCardsOfTheDeal",
     {{ACE, 0}}, {{TEN, 1}}, true,
     {{TEN, 1}}, {}, 0, 21},
};

INSTANTIATE_TEST_SUITE_P(Cases, MyMove2Test, testing::ValuesIn(answer_moves),
                         [](const testing::TestParamInfo<AnswerMove>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(MoveTest, MyMove2TracesAnswerWithTaker) {
    qor_test::TraceFile trace;
    DealForAnswer({{QUEEN, 1}}, {{SIX, 0}, {ACE, 0}, {KING, 2}, {TEN, 3}}, false);
    MyMove2();
    // This replaces the hands but not the scores or MOVE left by the first answer.
    DealForAnswer({{NINE, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, false);
    MyMove2();
    const std::vector<std::string> answers = trace.events("answer");
    // The first answer is the ACE of trumps, not the SIX; the second is a card of suit 2, which
    // loses to the NINE.
    const std::vector<std::string> expected = {
        R"({"ev":"answer","side":"computer","cards":[[8,0]],"taker":"computer"})",
        R"({"ev":"answer","side":"computer","cards":[[4,2]],"taker":"human"})",
    };
    EXPECT_EQ(answers, expected);
}

struct ToneCase {
    const char* name;
    Cards led, mine;
    i16 snd;
    std::vector<unsigned> hz;  // every tone switched on or off, in order
};

class TakeToneTest : public MoveTest, public testing::WithParamInterface<ToneCase> {};

TEST_P(TakeToneTest, SoundsTheTakersTone) {
    const ToneCase& c = GetParam();
    SND = c.snd;
    DealForAnswer(c.led, c.mine, false);
    MyMove2();
    std::vector<unsigned> hz;
    for (auto [at, h] : speaker.tones) hz.push_back(h);
    EXPECT_EQ(hz, c.hz);
    // A tone is two entries, on and off, 100 ms apart. The size check keeps the silent case from
    // reading entries that do not exist.
    if (c.hz.size() == 2) {
        EXPECT_EQ(speaker.tones[1].first - speaker.tones[0].first, 100);
    }
}

// The taker sets the tone: 100 for the computer, 600 for the human, then 0 to switch it off. The
// silent case repeats the first deal, so only SND differs.
const ToneCase tone_cases[] = {
    {"ComputerTakes", {{QUEEN, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, 1, {100, 0}},
    {"HumanTakes", {{NINE, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, 1, {600, 0}},
    {"SoundOff", {{QUEEN, 1}}, {{SIX, 0}, {JACK, 2}, {KING, 2}, {ACE, 3}}, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TakeToneTest, testing::ValuesIn(tone_cases),
                         [](const testing::TestParamInfo<ToneCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
