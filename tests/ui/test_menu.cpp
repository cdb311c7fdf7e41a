// The menu: its highlight, its keys and clicks, the windows it runs over
// itself, and the screen put back when it closes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "tests/ui/window_fixture.h"
#include "ui/menu.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

using namespace win_test;

constexpr int L = 220, T = 126, R = 418, B = 219;

// Items whose line carries the highlight: XOR with colour 7 turns the fill
// (14) into 9, so a highlighted line keeps no pixel of the fill.
unsigned highlighted() {
    unsigned mask = 0;
    for (int k = 0; k < 5; ++k) {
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
           key(UP), look([] { EXPECT_EQ(highlighted(), 1u << 4); }), key(DOWN),
           look([] { EXPECT_EQ(highlighted(), 1u << 0); }), key(UP), key(UP),
           look([] { EXPECT_EQ(highlighted(), 1u << 3); }), key(ESC),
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

TEST_P(MenuRuns, TheLastItemAsksAndANoReturnsToTheOpenMenu) {
    const Pixels before = screen_now();
    Pixels menu;
    steps({key(ESC), key(UP), look([&] { menu = area(L, T, R, B); }), key(GetParam()),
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
                      CloseCase{"LeftClickBelowTheBox", click(320, 219), true},
                      CloseCase{"LeftClickOnTheTopLeftOfTheBox", click(219, 125), false},
                      CloseCase{"LeftClickLeftOfTheItems", click(231, 170), false},
                      CloseCase{"LeftClickRightOfTheItems", click(407, 170), false},
                      CloseCase{"LeftClickAboveTheItems", click(320, 136), false},
                      CloseCase{"LeftClickBelowTheItems", click(320, 206), false},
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
