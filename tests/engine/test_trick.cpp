// Collecting a trick: the taker's score, the take label during the pause, the
// cleared table and the backs thrown onto the taker's pile.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/table.h"
#include "engine/trick.h"
#include "platform/dos.h"
#include "tests/engine/engine_support.h"

using namespace eng_test;

namespace {

struct Box {
    int left = 9999, top = 9999, right = -1, bottom = -1;
    void add(int l, int t, int r, int b) {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    bool operator==(const Box&) const = default;
};

// Where the pixels of one colour lie within a rectangle.
Box colour_box(int left, int top, int right, int bottom, int colour) {
    Box b;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (getpixel(x, y) == colour) b.add(x, y, x, y);
    return b;
}

struct TakerCase {
    const char* who;
    void (*collect)();
    i16* score;
    int label_y;
    int pile_top, pile_bottom, back_y0, back_yspan;
    int badge_y;
};

const TakerCase TAKERS[] = {
    {"human", YourWin, &YOURSCORE, 224, 210, 344, 210, 70, 273},
    {"computer", MyWin, &MYSCORE, 104, 6, 134, 6, 64, 63},
};

class Collecting : public Table {
protected:
    void SetUp() override {
        Table::SetUp();
        readable_labels();
    }
};

TEST_F(Collecting, ScoreLabelTableAndPile) {
    for (const TakerCase& c : TAKERS) {
        SCOPED_TRACE(c.who);
        setfillstyle(SOLID_FILL, TABLE_COLOUR);
        bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
        // Two cards each, 6 + 7 + king + ace: 15 points; the table shows them.
        KMAX = 4;
        OURK = 2;
        set_cells(YOURMOVE, {{SIX, 1}, {KING, 1}});
        set_cells(MYMOVE, {{SEVEN, 1}, {ACE, 1}});
        setfillstyle(SOLID_FILL, 4);
        bar(195, 113, 530, 209);
        *c.score = 40;

        int label_at_wait = 0;
        on_wait([&] { label_at_wait = count_colour(254, c.label_y - 8, 354, c.label_y + 8, 14); });

        const unsigned seed = 31337;
        dos::srand(seed);
        Box backs;
        for (int i = 0; i < 4; ++i) {
            int y = c.back_y0 + dos::rand() % c.back_yspan;
            int x = 10 + dos::rand() % 120;
            backs.add(x, y, x + 60, y + 64);
        }
        const int next_draw = dos::rand();
        dos::srand(seed);
        Trace trace;
        c.collect();

        EXPECT_EQ(*c.score, 55);
        EXPECT_GT(label_at_wait, 0);
        EXPECT_EQ(count_colour(254, c.label_y - 8, 354, c.label_y + 8, 14), 0);
        EXPECT_EQ(count_colour(195, 113, 530, 209, TABLE_COLOUR), 336 * 97);
        // Four backs, y drawn before x, and not one draw more.
        EXPECT_EQ(colour_box(10, c.pile_top, 190, c.pile_bottom, 0), backs);
        EXPECT_EQ(dos::rand(), next_draw);
        // The badge, with the running score in blue.
        EXPECT_EQ(getpixel(99 - 12, c.badge_y), 12);
        EXPECT_GT(count_colour(84, c.badge_y - 8, 116, c.badge_y + 9, 1), 0);
        EXPECT_EQ(trace.lines().size(), 1u);
        EXPECT_NE(trace.lines()[0].find("\"points\":15,"), std::string::npos);
        // The trick's cells stay as they were.
        EXPECT_EQ(cells_of(YOURMOVE).size(), 2u);
        EXPECT_EQ(cells_of(MYMOVE).size(), 2u);
        wait_hook() = nullptr;
    }
}

TEST_F(Collecting, AFirstTrickWithoutPointsStillCounts) {
    struct {
        i16 before;
        std::vector<CardCell> yours, mine;
        i16 after;
    } cases[] = {
        {-1, {{SIX, 2}}, {{SEVEN, 2}}, 0},
        {-1, {{TEN, 2}}, {{ACE, 2}}, 21},
        {30, {{SIX, 2}}, {{SEVEN, 2}}, 30},
    };
    for (const TakerCase& t : TAKERS) {
        for (const auto& c : cases) {
            KMAX = 1;
            OURK = 0;
            set_cells(YOURMOVE, {c.yours[0]});
            set_cells(MYMOVE, {c.mine[0]});
            YOURSCORE = MYSCORE = c.before;
            t.collect();
            EXPECT_EQ(*t.score, c.after) << t.who << " from " << c.before;
            // The other side's score is untouched.
            EXPECT_EQ(t.score == &YOURSCORE ? MYSCORE : YOURSCORE, c.before);
        }
    }
}

}  // namespace
