// The pack, the shuffle, dealing, card points and the beating rule.
#include <gtest/gtest.h>

#include <set>

#include "display/cards.h"
#include "display/table.h"
#include "rules/pack.h"
#include "engine/qorv.h"
#include "platform/dos.h"
#include "tests/engine/engine_support.h"

using namespace eng_test;

namespace {

struct BeatCase {
    const char* what;
    CardCell led, laid;
    bool beats;
};

// Suit 3 is trump throughout.
const BeatCase BEAT_CASES[] = {
    {"higher card of the led suit", {NINE, 1}, {JACK, 1}, true},
    {"lower card of the led suit", {JACK, 1}, {NINE, 1}, false},
    {"trump six against a plain ace", {ACE, 0}, {SIX, 3}, true},
    {"ace of a third plain suit against a six", {SIX, 1}, {ACE, 2}, false},
    {"trump king against the trump ten", {TEN, 3}, {KING, 3}, false},
    {"trump ace against the trump ten", {TEN, 3}, {ACE, 3}, true},
    {"plain ace against a trump six", {SIX, 3}, {ACE, 0}, false},
};

TEST(BeatingRule, Cases) {
    TRUMP = 3;
    for (const BeatCase& c : BEAT_CASES) EXPECT_EQ(card_beats(c.led, c.laid, 3), c.beats) << c.what;
}

TEST(CardPoints, EveryRankAndOneTrick) {
    const i16 points[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    int suit_total = 0;
    for (i16 r = 0; r < 9; ++r) {
        EXPECT_EQ(CardScore(r), points[r]) << "rank " << r;
        suit_total += CardScore(r);
    }
    EXPECT_EQ(suit_total, 30);

    // Two cards each: an ace and a 6 led against a ten and a king. The cells
    // behind the trick hold cards that must not count.
    KMAX = 4;
    OURK = 2;
    set_cells(YOURMOVE, {{ACE, 0}, {SIX, 0}, {ACE, 1}, {ACE, 2}});
    set_cells(MYMOVE, {{TEN, 0}, {KING, 0}, {ACE, 3}});
    EXPECT_EQ(OneScore(), 25);
}

class Pack : public ::testing::Test {
protected:
    void SetUp() override { make_pack(); }
    void TearDown() override { free_pack(); }
};

TEST_F(Pack, UnshuffledRunsFromTheAceOfSuit3ToTheSixOfSuit0) {
    std::vector<CardCell> order = pack_order();
    ASSERT_EQ(order.size(), 36u);
    for (int k = 0; k < 36; ++k) {
        EXPECT_EQ(order[k].rank, 8 - k / 4) << "position " << k;
        EXPECT_EQ(order[k].suit, 3 - k % 4) << "position " << k;
    }
}

// Draws handed to tasov_with from a list, one per card, checking that each
// stays below the number of cards left.
std::vector<int> planned;
std::size_t next_planned = 0;
int planned_draw(int n) {
    EXPECT_LT(next_planned, planned.size());
    int r = next_planned < planned.size() ? planned[next_planned] : 0;
    ++next_planned;
    EXPECT_LT(r, n);
    return r;
}

std::vector<CardCell> shuffled_with(std::vector<int> draws) {
    planned = std::move(draws);
    next_planned = 0;
    tasov_with(planned_draw);
    EXPECT_EQ(next_planned, 36u);
    return pack_order();
}

TEST_F(Pack, ShuffleRelinksByTheDraws) {
    const std::vector<CardCell> before = pack_order();

    // Always the first card left: the list comes out reversed.
    std::vector<CardCell> reversed(before.rbegin(), before.rend());
    EXPECT_EQ(shuffled_with(std::vector<int>(36, 0)), reversed);
    EXPECT_EQ(PACK, PACK0);

    // Always the last card left: the order is kept.
    std::vector<int> last;
    for (int n = 36; n >= 1; --n) last.push_back(n - 1);
    EXPECT_EQ(shuffled_with(last), reversed);

    // Third card first, then the head of what is left, then always the head:
    // the first two picks end at the tail, the first one last.
    std::vector<int> draws(36, 0);
    draws[0] = 2;
    std::vector<CardCell> picks = {reversed[2], reversed[0], reversed[1]};
    picks.insert(picks.end(), reversed.begin() + 3, reversed.end());
    EXPECT_EQ(shuffled_with(draws), std::vector<CardCell>(picks.rbegin(), picks.rend()));
}

TEST_F(Pack, ShuffleKeepsTheNodesAndTakes36Draws) {
    std::set<const PackNode*> nodes;
    for (const PackNode* p = PACK0; p != nullptr; p = p->next) nodes.insert(p);

    dos::srand(4242);
    for (int i = 0; i < 36; ++i) dos::rand();
    const int draw37 = dos::rand();

    dos::srand(4242);
    Tasov();
    EXPECT_EQ(dos::rand(), draw37);
    EXPECT_EQ(PACK, PACK0);

    std::set<const PackNode*> after;
    std::set<std::pair<int, int>> cards;
    for (const PackNode* p = PACK0; p != nullptr; p = p->next) {
        after.insert(p);
        cards.insert({p->rank, p->suit});
    }
    EXPECT_EQ(after, nodes);
    EXPECT_EQ(cards.size(), 36u);
    EXPECT_NE(pack_order()[0], (CardCell{ACE, 3}));  // this seed moves the head
}

// Dealing on the table.
class Dealing : public Table {
protected:
    Tones tones;
    void SetUp() override {
        Table::SetUp();
        tones.listen();
    }
};

const std::vector<CardCell> PLAIN_EIGHT = {{SIX, 0},  {SEVEN, 1}, {EIGHT, 2}, {NINE, 3},
                                           {JACK, 0}, {QUEEN, 1}, {KING, 2},  {SIX, 3}};

TEST_F(Dealing, FromAFullPackTheHumanGetsTheOddCards) {
    arrange_pack(PLAIN_EIGHT);
    const PackNode* ninth = PACK0;
    for (int i = 0; i < 8; ++i) ninth = ninth->next;
    KOLVO = 36;
    OURK = 0;
    const auto t0 = dos::clock_ms();
    Give();

    EXPECT_EQ(cells_of(YOURCARDS),
              (std::vector<CardCell>{{SIX, 0}, {EIGHT, 2}, {JACK, 0}, {KING, 2}}));
    EXPECT_EQ(cells_of(MYCARDS),
              (std::vector<CardCell>{{SEVEN, 1}, {NINE, 3}, {QUEEN, 1}, {SIX, 3}}));
    EXPECT_EQ(KOLVO, 28);
    EXPECT_EQ(OURK, 4);
    EXPECT_EQ(KMAX, 4);
    EXPECT_EQ(PACK, ninth);
    // Four beeps, each 7 ms of 700 Hz and 20 ms of silence.
    ASSERT_EQ(tones.played.size(), 4u);
    for (const auto& t : tones.played) {
        EXPECT_EQ(t.hz, 700u);
        EXPECT_EQ(t.ms, 7);
    }
    EXPECT_EQ(dos::clock_ms() - t0, 4 * 27);
    // Both hands are on the table: no table colour left in their cells.
    EXPECT_EQ(count_colour(hand_x(0), YOUR_ROW, hand_x(3) + CARD_W - 1, YOUR_ROW + CARD_H - 1, TABLE_COLOUR), 0);
    EXPECT_EQ(count_colour(hand_x(0), MY_ROW, hand_x(3) + CARD_W - 1, MY_ROW + CARD_H - 1, TABLE_COLOUR), 0);
}

TEST_F(Dealing, TheLastTwoCardsGoOneToEachHand) {
    const std::vector<CardCell> all = pack_order();
    PackNode* p = PACK0;
    for (int i = 0; i < 34; ++i) p = p->next;
    PACK = p;
    KOLVO = 2;
    OURK = 1;
    set_cells(YOURCARDS, {{KING, 1}});
    set_cells(MYCARDS, {{QUEEN, 2}});
    Give();
    EXPECT_EQ(cells_of(YOURCARDS), (std::vector<CardCell>{{KING, 1}, all[34]}));
    EXPECT_EQ(cells_of(MYCARDS), (std::vector<CardCell>{{QUEEN, 2}, all[35]}));
    EXPECT_EQ(KOLVO, 0);
    EXPECT_EQ(OURK, 2);
    EXPECT_EQ(KMAX, 2);
    EXPECT_EQ(tones.pitches(), (std::vector<unsigned>{700, 700}));
}

TEST_F(Dealing, WithThePackOutNothingIsDealtButTheHandIsCounted) {
    KOLVO = 0;
    OURK = 1;
    set_cells(YOURCARDS, {{KING, 1}});
    set_cells(MYCARDS, {{QUEEN, 2}});
    Give();
    EXPECT_EQ(cells_of(YOURCARDS).size(), 1u);
    EXPECT_EQ(KMAX, 1);
    EXPECT_EQ(tones.pitches(), (std::vector<unsigned>{700}));

    SND = 0;
    Give();
    EXPECT_EQ(tones.played.size(), 1u);
}

struct RedealCase {
    const char* who;
    std::vector<CardCell> top;  // the first eight cards: human, computer, human, ...
};

const RedealCase REDEAL_CASES[] = {
    {"the human's four of a suit",
     {{SIX, 1}, {SIX, 0}, {NINE, 1}, {SEVEN, 2}, {KING, 1}, {EIGHT, 3}, {ACE, 1}, {JACK, 0}}},
    {"the computer's three aces with the trump ace",
     {{SIX, 1}, {ACE, 0}, {NINE, 3}, {ACE, 1}, {KING, 0}, {ACE, 2}, {SEVEN, 2}, {SEVEN, 3}}},
};

TEST_F(Dealing, ASpecialHandOnTheFirstFourCardsIsDealtAgain) {
    for (const RedealCase& c : REDEAL_CASES) {
        SCOPED_TRACE(c.who);
        Trace trace;
        tones.played.clear();
        dos::srand(777);
        arrange_pack(c.top);
        TRUMP = 2;
        KOLVO = 36;
        OURK = 0;
        Give();

        EXPECT_EQ(TRUMP, 2);
        EXPECT_EQ(KOLVO, 28);
        EXPECT_EQ(KMAX, 4);
        EXPECT_EQ(IfYourQorv(), 0);
        EXPECT_EQ(IfMyQorv(), 0);
        // The hands come from the last shuffle's order.
        std::vector<CardCell> order = pack_order();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(YOURCARDS[i], order[2 * i]);
            EXPECT_EQ(MYCARDS[i], order[2 * i + 1]);
        }
        // One shuffle per redeal, all before the give; only the final hands beep.
        std::vector<std::string> shuffles = trace.events("shuffle");
        ASSERT_GE(shuffles.size(), 1u);
        std::vector<std::string> gives = trace.events("give");
        ASSERT_EQ(gives.size(), 1u);
        EXPECT_NE(gives[0].find("\"redeals\":" + std::to_string(shuffles.size()) + "}"),
                  std::string::npos)
            << gives[0];
        EXPECT_EQ(trace.lines().back(), gives[0]);
        EXPECT_EQ(tones.played.size(), 4u);
    }
}

TEST_F(Dealing, LaterDealsAreNotTestedForSpecialHands) {
    // Four of a suit dealt on top of hands of two, with 20 cards left.
    arrange_pack({{SIX, 1}, {SIX, 0}, {NINE, 1}, {SEVEN, 2}});
    set_cells(YOURCARDS, {{ACE, 1}, {KING, 1}});
    set_cells(MYCARDS, {{ACE, 2}, {KING, 2}});
    KOLVO = 20;
    OURK = 2;
    Give();
    EXPECT_EQ(KOLVO, 16);
    EXPECT_EQ(IfYourQorv(), 4);
}

}  // namespace
