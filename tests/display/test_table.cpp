// The play table: hands, trick rows and the pack, drawn from the game state.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "display/cards.h"
#include "display/table.h"
#include "platform/backend.h"
#include "tests/display/display_support.h"

namespace {

using display_test::BACKGROUND;
using display_test::not_colour;
using display_test::shows_back;
using display_test::shows_card;
using display_test::Table;

// The negative first value marks an empty cell.
constexpr CardCell NONE = {-1, 0};

struct HandCase {
    const char* name;
    CardCell cells[4];
    int shown;  // cells drawn, from cell 0
};

// The order matters, since the screen is not cleared between cases: "no cards" must wipe the three
// cards drawn before it.
const HandCase HANDS[] = {
    {"four cards", {{8, 0}, {7, 1}, {0, 2}, {4, 3}}, 4},
    {"three cards", {{6, 3}, {1, 2}, {5, 0}, NONE}, 3},
    {"no cards", {NONE, NONE, NONE, NONE}, 0},
    // The first empty cell ends the hand, whatever lies behind it.
    {"a gap", {{2, 1}, {3, 2}, NONE, {8, 3}}, 2},
};

void put_hand(CardCell* hand, const HandCase& c) {
    for (int i = 0; i < 4; ++i) hand[i] = c.cells[i];
}

// Every cell is checked after each draw, so a card left over from the previous hand fails the
// bare-cell test.
TEST_F(Table, HumanHandShowsItsCardsAndBareCells) {
    for (const HandCase& c : HANDS) {
        SCOPED_TRACE(c.name);
        put_hand(YOURCARDS, c);
        OutYour();
        for (int i = 0; i < 4; ++i) {
            int x = hand_x(i);
            if (i < c.shown)
                EXPECT_TRUE(shows_card(x, YOUR_ROW, c.cells[i].suit, c.cells[i].rank)) << "cell " << i;
            else
                EXPECT_EQ(not_colour(x, YOUR_ROW, x + CARD_W - 1, YOUR_ROW + CARD_H - 1, TABLE_COLOUR), 0)
                    << "cell " << i;
        }
        // Rows 249 and 315 have 65 lines between them, the height of one card, so drawing above or
        // below the hand would show here.
        EXPECT_EQ(not_colour(260, 249, 503, 249, BACKGROUND), 0);
        EXPECT_EQ(not_colour(260, 315, 503, 315, BACKGROUND), 0);
    }
}

TEST_F(Table, ComputerHandShowsBacksOrFacesBySee) {
    // The face-up round starts over the two backs left by the last face-down case, so it also
    // shows that faces replace backs.
    for (i16 see : {i16{0}, i16{1}}) {
        for (const HandCase& c : HANDS) {
            SCOPED_TRACE(std::string(c.name) + (see ? ", face up" : ", face down"));
            SEE = see;
            put_hand(MYCARDS, c);
            OutMy();
            for (int i = 0; i < 4; ++i) {
                int x = hand_x(i);
                if (i >= c.shown)
                    EXPECT_EQ(not_colour(x, MY_ROW, x + CARD_W - 1, MY_ROW + CARD_H - 1, TABLE_COLOUR), 0)
                        << "cell " << i;
                else if (see)
                    EXPECT_TRUE(shows_card(x, MY_ROW, c.cells[i].suit, c.cells[i].rank))
                        << "cell " << i;
                else
                    EXPECT_TRUE(shows_back(x, MY_ROW)) << "cell " << i;
            }
        }
    }
}

// The trick rows overlap; the row drawn last lies on top, and empty cells
// are left as they are.
TEST_F(Table, TrickRowDrawnLastLiesOnTop) {
    // Cells 2 and 3 stay empty so that the area from column 365 can be checked: the rightmost card
    // drawn starts at 300 and ends at 360.
    const CardCell mine[4] = {{8, 2}, {5, 2}, NONE, NONE};
    const CardCell yours[4] = {{3, 2}, {0, 2}, NONE, NONE};
    for (int i = 0; i < 4; ++i) MYMOVE[i] = mine[i], YOURMOVE[i] = yours[i];

    OutYourMove();
    OutMyMove();
    for (int i = 0; i < 2; ++i) {
        // The computer's cards cover rows 113 to 177 and the human's 145 to 209, and their columns
        // overlap too. Only the row drawn last can therefore show whole cards; the other must fail
        // shows_card.
        EXPECT_TRUE(shows_card(215 + 85 * i, 113, mine[i].suit, mine[i].rank)) << i;
        EXPECT_FALSE(shows_card(195 + 85 * i, 145, yours[i].suit, yours[i].rank)) << i;
    }
    // Cells 2 and 3 of both rows, clear of the cards drawn.
    EXPECT_EQ(not_colour(365, 113, 530, 209, BACKGROUND), 0);

    // Only this row is drawn again; the computer's cards are still on the screen and now get
    // covered.
    OutYourMove();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(shows_card(215 + 85 * i, 113, mine[i].suit, mine[i].rank)) << i;
        EXPECT_TRUE(shows_card(195 + 85 * i, 145, yours[i].suit, yours[i].rank)) << i;
    }
}

// The pack from a new deal down to K cards, two at a time as the hands refill.
void deal_down_to(int k) {
    // The loop steps past k before it stops, so KOLVO is set back afterwards. For k = 28 the last
    // OutPack sees 28, then KOLVO becomes 26 and is restored to 28. k must be even, or no draw
    // happens at k itself.
    for (KOLVO = 36; KOLVO >= k; KOLVO = static_cast<i16>(KOLVO - 2)) OutPack();
    KOLVO = static_cast<i16>(k);
}

TEST_F(Table, PackTopCardMovesDownLeftAsThePackShrinks) {
    // Each card taken moves the top one column left and two rows down. From 36 to 28 is 8 cards:
    // 569 - 8 = 561 and 20 + 16 = 36. From 36 to 2 is 34: 535 and 88.
    const struct {
        int k, x, y;
    } cases[] = {{36, 569, 20}, {28, 561, 36}, {2, 535, 88}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        // Painting the background again for each case means the bare table found below was drawn
        // by this deal, not left by the one before.
        setfillstyle(SOLID_FILL, BACKGROUND);
        bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
        deal_down_to(c.k);
        EXPECT_TRUE(shows_back(c.x, c.y));
        // Bare above the top card and to the right of it ...
        EXPECT_EQ(not_colour(534, 18, 630, c.y - 1, TABLE_COLOUR), 0);
        // With 36 cards the top one ends at 569 + 60 = 629, which leaves just column 630 to check.
        EXPECT_EQ(not_colour(c.x + CARD_W, 18, 630, 154, TABLE_COLOUR), 0);
        // ... the pile's edge showing below and to the left ...
        EXPECT_EQ(getpixel(c.x - 1, c.y + 40), 0);
        // ... and nothing drawn outside the pack's area.
        EXPECT_EQ(not_colour(520, 17, 639, 17, BACKGROUND), 0);
        // The pack's area is columns 534 to 630 and rows 18 to 154; these strips lie around it.
        EXPECT_EQ(not_colour(533, 18, 533, 160, BACKGROUND), 0);
        EXPECT_EQ(not_colour(520, 155, 639, 160, BACKGROUND), 0);
        EXPECT_EQ(not_colour(631, 18, 639, 154, BACKGROUND), 0);
    }
}

TEST_F(Table, EmptyPackLeavesBareTable) {
    // Leaves a pile on the screen, so the empty pack has something to wipe.
    deal_down_to(2);
    KOLVO = 0;
    OutPack();
    EXPECT_EQ(not_colour(534, 18, 630, 154, TABLE_COLOUR), 0);
}

std::vector<std::string> tones_of_new_deal(i16 snd) {
    const std::string log = testing::TempDir() + "qor_pack_tones.txt";
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(plat::open_tone_log(log.c_str()));
    SND = snd;
    KOLVO = 36;
    OutPack();
    // The log is switched off before the file is read and removed.
    plat::open_tone_log(nullptr);
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::remove(log.c_str());
    return lines;
}

TEST_F(Table, NewPackClicksRisingWhenTheSoundIsOn) {
    auto tones = tones_of_new_deal(1);
    // One click for each card; this must be fatal, as the loop indexes 36 entries.
    ASSERT_EQ(tones.size(), 36u);
    long long first = 0;
    for (int i = 0; i < 36; ++i) {
        long long start = 0, length = 0;
        unsigned hz = 0;
        const char* line = tones[static_cast<std::size_t>(i)].c_str();
        ASSERT_EQ(std::sscanf(line, "%lld %u %lld", &start, &hz, &length), 3);
        if (i == 0) first = start;
        // The pitch climbs from 120 Hz to 120 + 5 * 35 = 295 Hz.
        EXPECT_EQ(hz, 120u + 5u * static_cast<unsigned>(i)) << i;
        EXPECT_EQ(length, 10) << i;
        // Times are taken from the first click, so the clock's starting value does not matter; the
        // last click starts 420 ms after it.
        EXPECT_EQ(start - first, 12 * i) << i;  // 10 ms of tone, 2 of silence
    }
    EXPECT_TRUE(shows_back(569, 20));
}

TEST_F(Table, NewPackIsSilentWhenTheSoundIsOff) {
    EXPECT_TRUE(tones_of_new_deal(0).empty());
    // The pack must still be drawn when no tone is played.
    EXPECT_TRUE(shows_back(569, 20));
}

}  // namespace
