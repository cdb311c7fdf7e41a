// The hint (H while the human chooses): the cards it marks are exactly the
// ones its policy lays from the human's view, for a lead and for an answer;
// the player may change them, and nothing is laid until he confirms.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/hint.h"
#include "expert/expert.h"
#include "opponent/seat.h"
#include "rules/table.h"
#include "tests/engine/engine_support.h"
#include "ui/select.h"

using namespace eng_test;

namespace {

struct HintCase {
    const char* name;
    bool leading;
    std::vector<CardCell> hand;  // the human's
    std::vector<CardCell> led;   // the computer's lead when answering
    i16 trump;
};

const HintCase CASES[] = {
    // Leading: one card or several of a suit among mixed suits.
    {"Lead", true, {{SIX, 0}, {ACE, 0}, {KING, 0}, {NINE, 2}}, {}, 3},
    {"LeadOfAWholeSuit", true, {{TEN, 1}, {ACE, 1}, {SEVEN, 2}, {EIGHT, 3}}, {}, 0},
    // Answering one card and two cards, with trumps in hand.
    {"AnswerOfOne", false, {{SEVEN, 0}, {QUEEN, 1}, {ACE, 1}, {SIX, 3}}, {{TEN, 1}}, 3},
    {"AnswerOfTwo", false, {{NINE, 0}, {JACK, 0}, {KING, 2}, {SIX, 2}}, {{SEVEN, 0}, {EIGHT, 2}}, 2},
};

// The policies the hint is tested with: the classic rules from the human's
// seat, and the expert (two of the same seed choose alike).
enum class Kind { Classic, Expert };

std::unique_ptr<Policy> make(Kind kind) {
    if (kind == Kind::Classic) return std::make_unique<ClassicPolicy>();
    return std::make_unique<ExpertPolicy>(77, OtherModel::Classic);
}

// The cards taken in the pick, in hand order (a pick leaves its empty cells
// between the taken ones).
std::vector<CardCell> taken() {
    std::vector<CardCell> v;
    for (const CardCell& c : YOURMOVE)
        if (c.rank != -1) v.push_back(c);
    return v;
}

class Hint : public Table, public ::testing::WithParamInterface<std::tuple<HintCase, Kind>> {
protected:
    void SetUp() override {
        Table::SetUp();
        const HintCase& c = std::get<0>(GetParam());
        TRUMP = c.trump;
        KOLVO = 12;
        YOURSCORE = MYSCORE = -1;
        KMAX = 4;
        MOVE = c.leading ? 0 : 1;
        OURK = static_cast<i16>(KMAX - c.led.size());
        for (int i = 0; i < 4; ++i) YOURCARDS[i] = c.hand[i];
        set_cells(MYMOVE, {});
        for (std::size_t i = 0; i < c.led.size(); ++i) MYMOVE[i] = c.led[i];
        set_cells(MYCARDS, {{SIX, 1}, {SEVEN, 1}, {EIGHT, 1}});
    }
    void TearDown() override {
        set_hint_policy(nullptr);
        Table::TearDown();
    }

    // The cells the policy lays from the human's view, by a policy of its own.
    std::vector<CardCell> wanted() {
        std::unique_ptr<Policy> policy = make(std::get<1>(GetParam()));
        const bool leading = std::get<0>(GetParam()).leading;
        const SeatView view = seat_view(game_table(), 0, leading);
        const Move m = leading ? policy->lead(view) : policy->answer(view);
        std::vector<CardCell> cells;
        for (int k = 0; k < 4; ++k)
            for (int t = 0; t < m.laid.n; ++t)
                if (YOURCARDS[k].rank == m.laid.cell[t].rank && YOURCARDS[k].suit == m.laid.cell[t].suit)
                    cells.push_back(YOURCARDS[k]);
        return cells;
    }
};

TEST_P(Hint, MarksExactlyThePolicysChoiceForTheHumansView) {
    const std::vector<CardCell> want = wanted();
    ASSERT_FALSE(want.empty());
    std::unique_ptr<Policy> policy = make(std::get<1>(GetParam()));
    set_hint_policy(policy.get());
    qor_test::press({keys::H, qor_test::ENTER});
    YouInput();
    EXPECT_EQ(taken(), want);
    EXPECT_EQ(qor_test::pending(), 0);
    // The hand itself is untouched: the pick is only marked.
    EXPECT_EQ(cells_of(YOURCARDS), std::get<0>(GetParam()).hand);
}

// A pick already begun is replaced by the hint; Space afterwards changes it:
// here a card the hint left out is added.
TEST_P(Hint, ThePlayerMayChangeTheMarkedCardsBeforeHeConfirms) {
    const std::vector<CardCell> want = wanted();
    auto hinted = [&](int k) {
        return std::ranges::any_of(want, [&](const CardCell& c) {
            return c.rank == YOURCARDS[k].rank && c.suit == YOURCARDS[k].suit;
        });
    };
    int extra = 0;
    while (hinted(extra)) ++extra;
    ASSERT_LT(extra, 4);
    std::unique_ptr<Policy> policy = make(std::get<1>(GetParam()));
    set_hint_policy(policy.get());
    // Card 3 taken first, then the hint, then the marker to `extra` and Space.
    qor_test::press({qor_test::RIGHT, qor_test::RIGHT, qor_test::RIGHT, qor_test::SPACE, keys::H});
    for (int k = 0; k < (extra + 1) % 4; ++k) qor_test::press(qor_test::RIGHT);
    qor_test::press({qor_test::SPACE, qor_test::ENTER});
    YouInput();
    std::vector<CardCell> expected;
    for (int k = 0; k < 4; ++k)
        if (hinted(k) || k == extra) expected.push_back(YOURCARDS[k]);
    EXPECT_EQ(taken(), expected);
    EXPECT_EQ(qor_test::pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hint, ::testing::Combine(::testing::ValuesIn(CASES), ::testing::Values(Kind::Classic, Kind::Expert)),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) == Kind::Classic ? "Classic" : "Expert");
    });

}  // namespace
