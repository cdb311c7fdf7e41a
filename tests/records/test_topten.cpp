// The top ten: where the signed-in player is shown among the records, what
// the rows show, and that the window changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "state/globals.h"
#include "platform/cp866.h"
#include "tests/ui/window_fixture.h"
#include "ui/select.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

using namespace win_test;

constexpr int L = 140, T = 105, R = 500, B = 245;

PlayerRecord rec(const char* name, i16 rating, i16 games, i16 wins) {
    PlayerRecord r{};
    std::memset(r.name, ' ', 20);
    std::memcpy(r.name, name, std::min<std::size_t>(20, std::strlen(name)));
    std::memset(r.password, '#', 10);
    r.rating = rating;
    r.games = games;
    r.wins = wins;
    return r;
}

// Places 0..9 with ratings 100, 90, ... 10, five games and two wins each.
void graded_table() {
    for (int p = 0; p < 10; ++p) {
        const std::string name = "Player " + std::to_string(p);
        REC[p] = rec(name.c_str(), static_cast<i16>(100 - 10 * p), 5, 2);
    }
}

void empty_table() {
    for (PlayerRecord& r : REC) r = rec("", 0, 0, 0);
}

// The row drawn in red, by where its red pixels lie (-1: none).
int red_row() {
    long sum = 0, n = 0;
    for (int y = 130; y <= 240; ++y) {
        const int c = count(150, y, 490, y, 4);
        sum += static_cast<long>(c) * y;
        n += c;
    }
    if (n == 0) return -1;
    const double mean = static_cast<double>(sum) / static_cast<double>(n);
    return static_cast<int>(std::lround((mean - 137) / 10));
}

class TopTenWindow : public WindowTable {
protected:
    void SetUp() override {
        WindowTable::SetUp();
        graded_table();
        PLAYER = rec("Me", 0, 0, 0);
        RATING = 0;
    }
    void TearDown() override {
        std::memset(REC, 0, sizeof REC);
        std::memset(&PLAYER, 0, sizeof PLAYER);
        RATING = 0;
        WindowTable::TearDown();
    }
    // Opens the top ten from a pause, runs `check` on it, closes it.
    void shown(const std::function<void()>& check) {
        steps({key(F4), look([&] {
                   EXPECT_EQ(WAITING, Wait::TopTen);
                   check();
               }),
               key(SPACE), key(keys::X)});
        getch();
        EXPECT_EQ(steps_left(), 0);
    }
    Pixels window() {
        Pixels got;
        shown([&] { got = area(L, T, R, B); });
        return got;
    }
};

struct Placing {
    const char* name;
    bool empty;  // an empty table instead of the graded one
    i16 rating, games, wins;
    int row;
};
void PrintTo(const Placing& c, std::ostream* os) { *os << c.name; }

class TopTenPlaces : public TopTenWindow, public ::testing::WithParamInterface<Placing> {};

TEST_P(TopTenPlaces, ThePlayerByHisRunningRating) {
    const Placing& c = GetParam();
    if (c.empty) empty_table();
    // The booked rating is not the one that counts.
    PLAYER = rec("Me", static_cast<i16>(-c.rating), c.games, c.wins);
    RATING = c.rating;
    PlayerRecord rec_before[10], player_before;
    std::memcpy(rec_before, REC, sizeof REC);
    player_before = PLAYER;

    shown([&] { EXPECT_EQ(red_row(), c.row); });

    EXPECT_EQ(std::memcmp(rec_before, REC, sizeof REC), 0);
    EXPECT_EQ(std::memcmp(&player_before, &PLAYER, sizeof PLAYER), 0);
    EXPECT_EQ(RATING, c.rating);
}

// Place 4 of the graded table has rating 60, five games and two wins.
INSTANTIATE_TEST_SUITE_P(
    TopTen, TopTenPlaces,
    ::testing::Values(Placing{"AboveAll", false, 200, 5, 2, 0},
                      Placing{"BelowAllOnTheLastRow", false, 5, 5, 2, 9},
                      Placing{"BetweenTwo", false, 55, 5, 2, 5},
                      Placing{"EqualRatingFewerGamesAbove", false, 60, 4, 0, 4},
                      Placing{"EqualRatingMoreGamesBelow", false, 60, 6, 9, 5},
                      Placing{"EqualGamesMoreWinsAbove", false, 60, 5, 3, 4},
                      Placing{"EqualGamesFewerWinsBelow", false, 60, 5, 1, 5},
                      Placing{"EqualInAllBelow", false, 60, 5, 2, 5},
                      Placing{"EqualInAllToTheLastOnTheLastRow", false, 10, 5, 2, 9},
                      Placing{"NegativeBelowEmptyPlaces", true, -1, 0, 0, 9},
                      Placing{"NewPlayerAtZeroAfterEmptyPlaces", true, 0, 0, 0, 9},
                      Placing{"PositiveAboveEmptyPlaces", true, 1, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Place 9 of the records is never shown: the player pushes it off the list.
TEST_F(TopTenWindow, PlaceNineIsNotShown) {
    RATING = 75;
    const Pixels one = window();
    REC[9] = rec("Someone else", 1, 3, 1);
    EXPECT_TRUE(window() == one);
}

// An empty place shows its number and dashes only, whatever it holds.
TEST_F(TopTenWindow, EmptyPlacesShowOnlyTheirNumber) {
    RATING = 200;
    REC[6] = rec("", 0, 0, 0);
    REC[7] = rec("", 0, 0, 0);
    const Pixels blank = window();
    REC[6] = rec("Left over", 33, 0, 4);
    REC[7] = rec("Another", -7, 0, 0);
    EXPECT_TRUE(window() == blank);
    REC[7].games = 1;
    EXPECT_FALSE(window() == blank);
}

// A player without a finished match is still shown with his name and
// rating, in red, not as an empty place.
TEST_F(TopTenWindow, ANewPlayerIsShownInRedWithNameAndRating) {
    static constexpr auto NAME = cp866::text("Новичок");
    PLAYER = rec(NAME, 0, 0, 0);
    RATING = 42;
    shown([] {
        EXPECT_EQ(red_row(), 6);
        const int y = 137 + 60;
        EXPECT_GT(count(190, y - 5, 210, y + 5, 4), 0);  // the number
        EXPECT_GT(count(230, y - 5, 300, y + 5, 4), 20);  // the name
        EXPECT_GT(count(415, y - 5, 445, y + 5, 4), 0);  // the rating
        shot("topten_new_player");
    });
}

TEST_F(TopTenWindow, OpenedTwiceShowsTheSameAndPutsTheScreenBack) {
    RATING = 33;
    const Pixels before = screen_now();
    const Pixels first = window();
    EXPECT_TRUE(screen_now() == before);
    EXPECT_TRUE(window() == first);
    EXPECT_TRUE(screen_now() == before);
}

// From the card selection, the key that closes the window is the
// selection's next input: Space takes the card under the marker.
TEST_F(TopTenWindow, TheKeyThatClosesItIsTheCardSelectionsNextInput) {
    steps({key(F4), look([] { EXPECT_EQ(WAITING, Wait::TopTen); }), key(SPACE),
           look([] { EXPECT_EQ(WAITING, Wait::Select); }), key(ENTER)});
    YouInput();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_EQ(YOURMOVE[0].rank, YOURCARDS[0].rank);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(YOURMOVE[i].rank, -1);
}

}  // namespace
