// The sign-in screen driven as a player drives it: choosing a row with the
// keys and the mouse, a new player's entry, a returning player's password,
// the ways back to the choice, and what a sign-in leaves in the globals.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/table.h"
#include "records/password.h"
#include "records/signin.h"
#include "tests/records/test_signin_steps.h"
#include "tests/support/trace_lines.h"

namespace {

using namespace signin_test;

constexpr int NEW = 11;  // the row of "Новый игрок"

struct Sample {
    std::array<PlayerRecord, 10> rec;
    std::array<std::string, 10> password;
};

PlayerRecord make_record(const char* name_utf8, const char* password, i16 rating, i16 games,
                    i16 wins) {
    PlayerRecord r{};
    std::memcpy(r.name, padded(name_utf8).data(), 20);
    char typed[11] = {};
    std::strncpy(typed, password, 10);
    store_password(r.name, typed, r.password);
    r.rating = rating;
    r.games = games;
    r.wins = wins;
    return r;
}

// Ten filled places, each with its own password. Hashing is slow on
// purpose, so the table is made once for all tests.
const Sample& sample() {
    static const Sample s = [] {
        Sample t;
        const char* names[10] = {"Аня",  "Борис", "Вера", "Глеб",   "Даша",
                                 "Егор", "Жанна", "Зоя",  "Игорь", "Кира"};
        for (int i = 0; i < 10; ++i) {
            t.password[i] = "pass" + std::to_string(i);
            t.rec[i] = make_record(names[i], t.password[i].c_str(), static_cast<i16>(90 - 10 * i),
                              static_cast<i16>(i + 1), static_cast<i16>(i / 2));
        }
        return t;
    }();
    return s;
}

bool same_record(const PlayerRecord& a, const PlayerRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SignIn : public Screen {
protected:
    void SetUp() override {
        Screen::SetUp();
        for (int i = 0; i < 10; ++i) REC[i] = sample().rec[i];
    }
};

// The rows that show the mark: BAR turns the black box colour 9 left of the text.
std::vector<int> marked_rows() {
    std::vector<int> rows;
    for (int r = 0; r < 12; ++r)
        if (getpixel(112, signin_row_y(r) - 3) == 9) rows.push_back(r);
    return rows;
}

// Nothing of the fields is left in the band under the table: no box (colour
// 0, the wiped characters' 1), no frame or label (colour 4, which the prompt
// may show in its own place).
bool band_clear() {
    for (int y = 280; y <= 330; ++y)
        for (int x = 100; x <= 540; ++x) {
            const int c = getpixel(x, y);
            const bool prompt = x >= 280 && x <= 360 && y >= 305 && y <= 320;
            if (c == 0 || c == 1 || (c == 4 && !prompt)) return false;
        }
    return true;
}

int prompt_pixels(int colour) {
    int n = 0;
    for (int y = 305; y <= 320; ++y)
        for (int x = 280; x <= 360; ++x) n += getpixel(x, y) == colour;
    return n;
}

Step expect_wait(Wait w) {
    return look([w] { EXPECT_EQ(WAITING, w); });
}

Steps choose_place(int place) { return click(320, signin_row_y(place)); }

// The password of a sample place typed and confirmed.
Steps give_password(int place) {
    Steps s = type(sample().password[place].c_str());
    s.push_back(key(ENTER));
    return s;
}

Steps new_player(const char* name, const char* password) {
    Steps s = {key(ENTER)};
    add(s, type(name));
    s.push_back(key(ENTER));
    add(s, type(password));
    s.push_back(key(ENTER));
    s.push_back(key(SPACE));  // the pause after "Запомните его !"
    return s;
}

TEST_F(SignIn, ANewPlayerGivesANameAndAPassword) {
    MBS = 3;
    YBS = 4;
    RATING = 50;
    PLAYER = sample().rec[5];
    Steps s = {look([] {
                   EXPECT_EQ(WAITING, Wait::SignInChoose);
                   EXPECT_EQ(getpalette(9), 4);  // the mark shows red
                   EXPECT_EQ(getpalette(0), 1);  // the box and the fields blue
                   EXPECT_EQ(marked_rows(), std::vector<int>{NEW});
                   // The cursor cannot go down to the fields.
                   plat::pointer_moved(320, 345);
                   int l, r, x, y;
                   mouse_position(l, r, x, y);
                   EXPECT_EQ(y, 280);
               }),
               key(ENTER), expect_wait(Wait::SignInName)};
    add(s, type("Вася"));
    add(s, {key(ENTER), expect_wait(Wait::SignInPassword)});
    add(s, type("secret"));
    add(s, {key(ENTER), look([] {
                EXPECT_EQ(WAITING, Wait::Getch);
                int red = 0;  // "Запомните его !" under the password field
                for (int y = 327; y <= 340; ++y)
                    for (int x = 370; x <= 490; ++x) red += getpixel(x, y) == 4;
                EXPECT_GT(red, 0);
            }),
            key(SPACE)});
    steps(s);
    ASSERT_NO_THROW(INPUT());
    EXPECT_EQ(steps_left(), 0);

    EXPECT_EQ(std::string(PLAYER.name), padded("Вася"));
    const PlayerRecord expected = make_record("Вася", "secret", 0, 0, 0);
    EXPECT_TRUE(same_record(PLAYER, expected));
    EXPECT_EQ(RATING, 0);
    EXPECT_EQ(MBS, 0);
    EXPECT_EQ(YBS, 0);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(same_record(REC[i], sample().rec[i])) << i;
    // The colours and the mouse range of play are back.
    EXPECT_EQ(getpalette(9), 16);
    EXPECT_EQ(getpalette(0), 0);
    EXPECT_EQ(marked_rows(), std::vector<int>{});
    plat::pointer_moved(320, 345);
    int l, r, x, y;
    mouse_position(l, r, x, y);
    EXPECT_EQ(y, 340);
}

TEST_F(SignIn, AWrongPasswordBringsTheChoiceBackOnTheSameRow) {
    Steps s = {key(DOWN), key(DOWN), key(DOWN), key(ENTER), expect_wait(Wait::SignInPassword)};
    add(s, type("wrong"));
    add(s, {key(ENTER), look([] {
                EXPECT_EQ(WAITING, Wait::SignInChoose);
                EXPECT_TRUE(band_clear());
                EXPECT_EQ(marked_rows(), std::vector<int>{2});
            }),
            key(ENTER)});
    add(s, give_password(2));
    steps(s);
    ASSERT_NO_THROW(INPUT());
    EXPECT_EQ(steps_left(), 0);
    EXPECT_TRUE(same_record(PLAYER, sample().rec[2]));
    EXPECT_EQ(RATING, sample().rec[2].rating);
}

TEST_F(SignIn, APasswordMatchesWithTrailingSpacesButNotInAnotherCase) {
    // A new player's stored form is checked the same way at the next sign-in.
    steps(new_player("Вася", "secret"));
    ASSERT_NO_THROW(INPUT());
    PLAYER.games = 1;
    const PlayerRecord vasya = PLAYER;

    const struct {
        const char* typed;
        bool matches;
    } cases[] = {{"secret", true}, {"secret   ", true}, {"Secret", false}, {"secre", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        REC[0] = vasya;
        Steps s = choose_place(0);
        add(s, type(c.typed));
        s.push_back(key(ENTER));
        s.push_back(c.matches ? look([] {}) : expect_wait(Wait::SignInChoose));
        s.push_back(stop_here());  // reached only when the password is refused
        steps(s);
        if (c.matches) {
            ASSERT_NO_THROW(INPUT());
            EXPECT_TRUE(same_record(PLAYER, vasya));
        } else {
            EXPECT_THROW(INPUT(), Stopped);
        }
    }
}

// Each way out of a field brings the choice back with the band cleared and
// the mark where it was; choosing again opens the same entry from its start.
struct CancelCase {
    const char* what;
    int row;
    Steps before;  // after the row is chosen
    bool right_click;
};

TEST_F(SignIn, CancellingAFieldGoesBackToTheChoice) {
    const CancelCase cases[] = {
        {"Esc in the name field", NEW, type("Ва"), false},
        {"the right button in the name field", NEW, type("Ва"), true},
        {"Esc in a new password", NEW, [] {
             Steps s = type("Ва");
             s.push_back(key(ENTER));
             add(s, type("abc"));
             return s;
         }(), false},
        {"the right button in a new password", NEW, [] {
             Steps s = type("Ва");
             s.push_back(key(ENTER));
             return s;
         }(), true},
        {"Esc in a returning password", 4, type("pa"), false},
        {"the right button in a returning password", 4, {}, true},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.what);
        Steps s = c.row == NEW ? Steps{key(ENTER)} : choose_place(c.row);
        add(s, c.before);
        if (c.right_click) add(s, click(300, 200, true));
        else s.push_back(key(ESC));
        const int row = c.row;
        s.push_back(look([row] {
            EXPECT_EQ(WAITING, Wait::SignInChoose);
            EXPECT_TRUE(band_clear());
            EXPECT_EQ(marked_rows(), std::vector<int>{row});
        }));
        // Enter on the same row: the new player's entry starts with the name.
        s.push_back(key(ENTER));
        s.push_back(expect_wait(row == NEW ? Wait::SignInName : Wait::SignInPassword));
        s.push_back(stop_here());
        steps(s);
        EXPECT_THROW(INPUT(), Stopped);
    }
}

// Up and Down skip the gap above "Новый игрок" and wrap round.
struct MoveCase {
    const char* what;
    std::vector<std::uint16_t> keys;
    int row;
};

TEST_F(SignIn, ArrowsSkipTheGapAndWrapRound) {
    auto times = [](std::uint16_t k, int n) { return std::vector<std::uint16_t>(n, k); };
    const MoveCase cases[] = {
        {"Down from the new player goes to place 1", {DOWN}, 0},
        {"Up from place 1 goes to the new player", {DOWN, UP}, NEW},
        {"Up from the new player goes to place 10", {UP}, 9},
        {"Down from place 10 goes to the new player", {UP, DOWN}, NEW},
        {"Up round to place 1", times(UP, 10), 0},
        {"Up all the way round", times(UP, 11), NEW},
        {"Down all the way round", times(DOWN, 12), 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Steps s;
        for (auto k : c.keys) s.push_back(key(k));
        const int row = c.row;
        s.push_back(look([row] { EXPECT_EQ(marked_rows(), std::vector<int>{row}); }));
        s.push_back(key(ENTER));
        s.push_back(expect_wait(row == NEW ? Wait::SignInName : Wait::SignInPassword));
        s.push_back(stop_here());
        steps(s);
        EXPECT_THROW(INPUT(), Stopped);
    }
}

TEST_F(SignIn, AnEmptyPlaceCannotBeChosen) {
    REC[1].games = 0;
    REC[5].games = 0;
    // Enter on an empty place does nothing; a click moves the mark there and
    // the prompt blinks again.
    Steps s = {key(DOWN), key(DOWN), key(ENTER), look([] {
                   EXPECT_EQ(WAITING, Wait::SignInChoose);
                   EXPECT_EQ(marked_rows(), std::vector<int>{1});
               })};
    add(s, choose_place(5));
    add(s, {look([] {
                EXPECT_EQ(WAITING, Wait::SignInChoose);
                EXPECT_EQ(marked_rows(), std::vector<int>{5});
                EXPECT_GT(prompt_pixels(15), 0);
            }),
            key(UP), key(ENTER), expect_wait(Wait::SignInPassword)});
    add(s, give_password(4));
    steps(s);
    ASSERT_NO_THROW(INPUT());
    EXPECT_TRUE(same_record(PLAYER, sample().rec[4]));
}

struct ClickCase {
    const char* what;
    int x, y;
    Wait wait;  // the wait the click leads to
    int row;    // the mark afterwards
};

TEST_F(SignIn, AClickInTheTableChoosesAtOnce) {
    const ClickCase cases[] = {
        {"on place 3", 320, signin_row_y(2), Wait::SignInPassword, 2},
        {"on the table's top left corner", 110, 98, Wait::SignInPassword, 0},
        {"on the gap's first line", 320, 237, Wait::SignInName, NEW},
        {"on the gap's last line", 528, 250, Wait::SignInName, NEW},
        {"on the new player's last line", 320, 264, Wait::SignInName, NEW},
        {"left of the table", 109, 131, Wait::SignInChoose, NEW},
        {"right of the table", 529, 131, Wait::SignInChoose, NEW},
        {"above the table", 320, 97, Wait::SignInChoose, NEW},
        {"below the table", 320, 265, Wait::SignInChoose, NEW},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        Steps s = click(c.x, c.y);
        const ClickCase cc = c;
        s.push_back(look([cc] {
            EXPECT_EQ(WAITING, cc.wait);
            EXPECT_EQ(marked_rows(), std::vector<int>{cc.row});
        }));
        s.push_back(stop_here());
        steps(s);
        EXPECT_THROW(INPUT(), Stopped);
    }
}

TEST_F(SignIn, OnlyTheExitQueryOpensWhileARowIsChosen) {
    const struct {
        const char* what;
        Steps open;
    } cases[] = {{"Esc", {key(ESC)}}, {"F10", {key(F10)}}, {"the right button", click(320, 150, true)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Steps s = c.open;
        add(s, {expect_wait(Wait::ExitQuery), key(keys::N), expect_wait(Wait::SignInChoose),
                key(F1), key(keys::F2), key(keys::F3), key(keys::F4),
                expect_wait(Wait::SignInChoose), key(ENTER), expect_wait(Wait::SignInName),
                stop_here()});
        steps(s);
        EXPECT_THROW(INPUT(), Stopped);
    }
}

TEST_F(SignIn, ThePromptBlinksWhiteAndRed) {
    std::vector<int> colours;
    auto seen = [&] { colours.push_back(prompt_pixels(15) > 0 ? 15 : prompt_pixels(4) > 0 ? 4 : 0); };
    Steps s = {look(seen)};
    for (int k = 0; k < 2; ++k) {
        add(s, elapse(100));
        s.push_back(look(seen));
    }
    s.push_back(stop_here());
    steps(s);
    EXPECT_THROW(INPUT(), Stopped);
    EXPECT_EQ(colours, (std::vector<int>{15, 4, 15}));
}

// A returning player's record leaves the table: the places below move up
// one, and place 10 keeps what it held.
TEST_F(SignIn, AReturningPlayersRecordIsTakenOut) {
    for (int place : {0, 3, 9}) {
        SCOPED_TRACE(place);
        for (int i = 0; i < 10; ++i) REC[i] = sample().rec[i];
        Steps s = choose_place(place);
        add(s, give_password(place));
        steps(s);
        ASSERT_NO_THROW(INPUT());
        EXPECT_TRUE(same_record(PLAYER, sample().rec[place]));
        for (int k = 0; k < 10; ++k) {
            const int from = k < place || k == 9 ? k : k + 1;
            EXPECT_TRUE(same_record(REC[k], sample().rec[from])) << "place " << k;
        }
    }
}

TEST_F(SignIn, MatchesWonGoOnOnlyForThePlayerFiledLast) {
    const struct {
        i16 number;
        int place;
        bool kept;
    } cases[] = {{3, 3, true}, {2, 3, false}, {0, 9, false}, {9, 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "NUMBER " << c.number << ", place " << c.place);
        for (int i = 0; i < 10; ++i) REC[i] = sample().rec[i];
        NUMBER = c.number;
        MBS = 2;
        YBS = 5;
        Steps s = choose_place(c.place);
        add(s, give_password(c.place));
        steps(s);
        ASSERT_NO_THROW(INPUT());
        EXPECT_EQ(MBS, c.kept ? 2 : 0);
        EXPECT_EQ(YBS, c.kept ? 5 : 0);
    }
}

TEST_F(SignIn, ASignInStartsAFreshMatchOnTheEmptyTable) {
    // A change of player can leave a dropped match's penalty points and stake.
    MN = 7;
    YN = 9;
    KOEF = 4;
    Steps s = choose_place(6);
    add(s, give_password(6));
    steps(s);
    ASSERT_NO_THROW(Begin1());
    EXPECT_EQ(MN, 0);
    EXPECT_EQ(YN, 0);
    EXPECT_EQ(KOEF, 1);
    EXPECT_EQ(RATING, sample().rec[6].rating);
    EXPECT_EQ(getpixel(0, 0), 14);    // the frame
    EXPECT_EQ(getpixel(320, 175), TABLE_COLOUR);  // the table over the whole screen
    EXPECT_EQ(getpixel(200, 312), TABLE_COLOUR);
    EXPECT_EQ(getpalette(9), 16);
}

TEST_F(SignIn, TracesEachSignIn) {
    qor_test::TraceFile trace;
    ASSERT_TRUE(trace.opened());
    Steps s = choose_place(3);
    add(s, give_password(3));
    steps(s);
    ASSERT_NO_THROW(INPUT());
    steps(new_player("Вася", "x"));
    ASSERT_NO_THROW(INPUT());
    const auto lines = trace.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "{\"ev\":\"signin\",\"name\":\"Глеб                \",\"new\":false,\"place\":3,"
              "\"rating\":60,\"games\":4,\"wins\":1}");
    EXPECT_EQ(lines[1],
              "{\"ev\":\"signin\",\"name\":\"Вася                \",\"new\":true,\"place\":null,"
              "\"rating\":0,\"games\":0,\"wins\":0}");
}

}  // namespace
