// The menu: its highlight, its keys and clicks, the windows it runs over
// itself, and the screen put back when it closes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/level_label.h"
#include "state/globals.h"
#include "state/level.h"
#include "tests/ui/window_fixture.h"
#include "ui/menu.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

using namespace win_test;

constexpr int L = MENU.l, T = MENU.t, R = MENU.r, B = MENU.b;

// Items whose line carries the highlight: XOR with colour 7 turns the fill
// (14) into 9, so a highlighted line keeps no pixel of the fill.
unsigned highlighted() {
    unsigned mask = 0;
    for (int k = 0; k < MENU_ITEMS; ++k) {
        const int top = menu_bar_y(k);
        if (count(232, top, 407, top + 13, 14) == 0 && count(232, top, 407, top + 13, 9) > 0)
            mask |= 1u << k;
    }
    return mask;
}

class Menu : public WindowTable {
protected:
    // The menu as it looks with the highlight moved down `downs` times.
    Pixels menu_with(int downs) {
        Pixels got;
        std::vector<Step> s = {key(ESC)};
        for (int i = 0; i < downs; ++i) s.push_back(key(DOWN));
        s.push_back(look([&] { got = area(L, T, R, B); }));
        s.push_back(key(ESC));
        s.push_back(key(keys::X));
        steps(s);
        getch();
        return got;
    }
};

TEST_F(Menu, UpOnTheFirstItemWrapsToTheLastAndDownBack) {
    const Pixels before = screen_now();
    steps({key(ESC), look([] {
               EXPECT_EQ(WAITING, Wait::Menu);
               EXPECT_EQ(highlighted(), 1u << 0);
               shot("menu");
           }),
           key(UP), look([] { EXPECT_EQ(highlighted(), 1u << MENU_LEVEL_ITEM); }), key(DOWN),
           look([] { EXPECT_EQ(highlighted(), 1u << 0); }), key(UP), key(UP),
           look([] { EXPECT_EQ(highlighted(), 1u << 4); }), key(ESC),
           look([&] {
               EXPECT_EQ(WAITING, Wait::Getch);
               EXPECT_TRUE(screen_now() == before);
           }),
           key(keys::X)});
    getch();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_TRUE(screen_now() == before);
}

// F3 switches the sound in place: the sound item is rewritten and the
// highlight stays where it was, so the menu looks as one opened with the
// sound already switched and the same item highlighted.
class MenuSound : public Menu, public ::testing::WithParamInterface<int> {};

TEST_P(MenuSound, F3RewritesTheSoundItemAndKeepsTheHighlight) {
    const int downs = GetParam();
    SND = 1;
    const Pixels on = menu_with(downs);
    SND = 0;
    const Pixels off = menu_with(downs);
    ASSERT_FALSE(on == off);

    SND = 1;
    std::vector<Step> s = {key(ESC)};
    for (int i = 0; i < downs; ++i) s.push_back(key(DOWN));
    s.push_back(key(F3));
    s.push_back(look([&] {
        EXPECT_EQ(SND, 0);
        EXPECT_EQ(highlighted(), 1u << downs);
        EXPECT_TRUE(area(L, T, R, B) == off);
        shot("menu_f3_item" + std::to_string(downs));
    }));
    s.push_back(key(F3));
    s.push_back(look([&] {
        EXPECT_EQ(SND, 1);
        EXPECT_TRUE(area(L, T, R, B) == on);
    }));
    s.push_back(key(ESC));
    s.push_back(key(keys::X));
    steps(s);
    getch();
    EXPECT_EQ(steps_left(), 0);
}

// Item 2 lies between the others: its rewrite must not touch the highlight
// of item 3 below it.
INSTANTIATE_TEST_SUITE_P(Menu, MenuSound, ::testing::Values(0, 2, 3),
                         [](const auto& p) { return "Item" + std::to_string(p.param); });

// Enter or Space runs the highlighted item; its window opens over the menu,
// and the menu is there again, unchanged, once it closes.
class MenuRuns : public Menu, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(MenuRuns, TheExitItemAsksAndANoReturnsToTheOpenMenu) {
    const Pixels before = screen_now();
    Pixels menu;
    steps({key(ESC), key(UP), key(UP), look([&] { menu = area(L, T, R, B); }), key(GetParam()),
           look([] {
               EXPECT_EQ(WAITING, Wait::ExitQuery);
               shot("menu_exit_query");
           }),
           key(keys::N), look([&] {
               EXPECT_EQ(WAITING, Wait::Menu);
               EXPECT_TRUE(area(L, T, R, B) == menu);
           }),
           key(ESC), key(keys::X)});
    getch();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_TRUE(screen_now() == before);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuRuns, ::testing::Values(ENTER, SPACE),
                         [](const auto& p) { return p.param == ENTER ? "Enter" : "Space"; });

// A left click on an item highlights it and runs it; the edges of the item
// area, and the row between two items.
struct ItemClick {
    const char* name;
    int x, y;
    int item;
    Wait window;          // the wait of the window the item opens
    std::uint16_t close;  // the key that closes it (0: the item opens none)
};
void PrintTo(const ItemClick& c, std::ostream* os) { *os << c.name; }

class MenuClicks : public Menu, public ::testing::WithParamInterface<ItemClick> {};

TEST_P(MenuClicks, ALeftClickOnAnItemRunsIt) {
    const ItemClick& c = GetParam();
    const Pixels highlighted_menu = menu_with(c.item);
    const Pixels before = screen_now();
    std::vector<Step> s = seq({{key(ESC)}, click(c.x, c.y)});
    if (c.close != 0) {
        s.push_back(look([&] { EXPECT_EQ(WAITING, c.window); }));
        s.push_back(key(c.close));
    }
    s.push_back(look([&] {
        EXPECT_EQ(WAITING, Wait::Menu);
        EXPECT_EQ(highlighted(), 1u << c.item);
        // The sound item is the one that changes the menu itself.
        if (c.item != 2) {
            EXPECT_TRUE(area(L, T, R, B) == highlighted_menu);
        }
    }));
    s.push_back(key(ESC));
    s.push_back(key(keys::X));
    steps(s);
    getch();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_EQ(SND, c.item == 2 ? 0 : 1);
    EXPECT_TRUE(screen_now() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuClicks,
    ::testing::Values(ItemClick{"HelpAtTheTopLeftCorner", 232, 137, 0, Wait::Help, ESC},
                      ItemClick{"HelpOnItsLastRow", 320, 150, 0, Wait::Help, ESC},
                      ItemClick{"ChangeOfPlayerOnItsFirstRow", 320, 151, 1, Wait::ChangePlayer,
                                keys::N},
                      ItemClick{"Sound", 300, 170, 2, Wait::Menu, 0},
                      ItemClick{"TopTenAtTheRightEdge", 406, 184, 3, Wait::TopTen, keys::X},
                      ItemClick{"ExitOnTheLastRow", 320, 205, 4, Wait::ExitQuery, keys::N}),
    [](const auto& p) { return std::string(p.param.name); });

// What closes the menu and what does not. Inside the box but off the items,
// a left click does nothing; outside the box, or with the right button, it
// closes.
struct CloseCase {
    const char* name;
    std::vector<Step> input;
    bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class MenuCloses : public Menu, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MenuCloses, OnlyEscARightClickOrAClickOutside) {
    const CloseCase& c = GetParam();
    const Pixels before = screen_now();
    Pixels menu;
    std::vector<Step> s = {key(ESC), look([&] { menu = area(L, T, R, B); })};
    s.insert(s.end(), c.input.begin(), c.input.end());
    s.push_back(look([&] {
        if (c.closes) {
            EXPECT_EQ(WAITING, Wait::Getch);
            EXPECT_TRUE(screen_now() == before);
        } else {
            EXPECT_EQ(WAITING, Wait::Menu);
            EXPECT_TRUE(area(L, T, R, B) == menu);
        }
    }));
    if (!c.closes) s.push_back(key(ESC));
    s.push_back(key(keys::X));
    steps(s);
    getch();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_TRUE(screen_now() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuCloses,
    ::testing::Values(CloseCase{"Esc", {key(ESC)}, true},
                      CloseCase{"RightClickOnAnItem", click(320, 170, true), true},
                      CloseCase{"RightClickElsewhere", click(50, 50, true), true},
                      CloseCase{"LeftClickLeftOfTheBox", click(218, 170), true},
                      CloseCase{"LeftClickRightOfTheBox", click(418, 170), true},
                      CloseCase{"LeftClickAboveTheBox", click(320, 124), true},
                      CloseCase{"LeftClickBelowTheBox", click(320, 233), true},
                      CloseCase{"LeftClickOnTheTopLeftOfTheBox", click(219, 125), false},
                      CloseCase{"LeftClickLeftOfTheItems", click(231, 170), false},
                      CloseCase{"LeftClickRightOfTheItems", click(407, 170), false},
                      CloseCase{"LeftClickAboveTheItems", click(320, 136), false},
                      CloseCase{"LeftClickBelowTheItems", click(320, 220), false},
                      CloseCase{"AnotherKey", {key(keys::X)}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Opened by a right click during the pause, the menu lets the pause go on:
// one more key is needed to end it.
TEST_F(Menu, OpenedByARightClickThePauseGoesOnAfterIt) {
    const Pixels before = screen_now();
    steps(seq({click(100, 300, true),
               {look([] { EXPECT_EQ(WAITING, Wait::Menu); }), key(ESC),
                look([] { EXPECT_EQ(WAITING, Wait::Getch); }), key(keys::X)}}));
    getch();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_TRUE(screen_now() == before);
}

}  // namespace

namespace {

// The level's line: Enter on it switches the level chosen. With no card of
// the match dealt the match on the table takes it at once and the table's
// label changes; once the match is under way it waits for the next match,
// the line says so and the label stays; switching back undoes it.
struct LevelCase {
    const char* name;
    i16 under_way;
    i16 start;
    i16 playing_after;
    const char* line_after;
};

class MenuLevel : public Menu, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MenuLevel, TheLineSwitchesTheLevelAtOnceOnlyBeforeTheMatchIsUnderWay) {
    const LevelCase& c = GetParam();
    LEVEL = LEVEL_NEXT = c.start;
    MATCH_ON = c.under_way;
    OutLevel();
    const Pixels label = area(LEVEL_LABEL_LEFT, LEVEL_LABEL_TOP, LEVEL_LABEL_RIGHT, LEVEL_LABEL_BOTTOM);
    const i16 other = c.start == LEVEL_EXPERT ? LEVEL_CLASSIC : LEVEL_EXPERT;
    steps({key(ESC), key(UP), key(ENTER), look([&] {
               EXPECT_EQ(LEVEL_NEXT, other);
               EXPECT_EQ(LEVEL, c.playing_after);
               EXPECT_STREQ(level_label(), c.line_after);
               EXPECT_EQ(highlighted(), 1u << MENU_LEVEL_ITEM);
               const bool relabelled =
                   !(area(LEVEL_LABEL_LEFT, LEVEL_LABEL_TOP, LEVEL_LABEL_RIGHT, LEVEL_LABEL_BOTTOM) == label);
               EXPECT_EQ(relabelled, c.playing_after != c.start);
               shot(std::string("menu_level_") + c.name);
           }),
           key(ENTER), look([&] {
               EXPECT_EQ(LEVEL_NEXT, c.start);
               EXPECT_EQ(LEVEL, c.start);
               EXPECT_TRUE(area(LEVEL_LABEL_LEFT, LEVEL_LABEL_TOP, LEVEL_LABEL_RIGHT, LEVEL_LABEL_BOTTOM) ==
                           label);
           }),
           key(ESC), key(keys::X)});
    getch();
    EXPECT_EQ(steps_left(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuLevel,
    ::testing::Values(LevelCase{"BeforeTheDeal", 0, LEVEL_CLASSIC, LEVEL_EXPERT, MENU_LEVEL_EXPERT.c_str()},
                      LevelCase{"BeforeTheDealBack", 0, LEVEL_EXPERT, LEVEL_CLASSIC, MENU_LEVEL_CLASSIC.c_str()},
                      LevelCase{"UnderWay", 1, LEVEL_CLASSIC, LEVEL_CLASSIC, MENU_NEXT_EXPERT.c_str()},
                      LevelCase{"UnderWayBack", 1, LEVEL_EXPERT, LEVEL_EXPERT, MENU_NEXT_CLASSIC.c_str()}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
