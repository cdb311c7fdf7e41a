// What the tests of the pop-up windows share: a busy table with cards under
// every window, the mouse driver answering, the highlight bars the title
// screen would have made, input given one step per wait, and looks at the
// screen. Header-only, so that the records tests (top ten, change of
// player) use it as well.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "state/globals.h"
#include "display/cards.h"
#include "display/table.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/headless/png_writer.h"
#include "platform/keys.h"
#include "platform/surface.h"
#include "tests/support/game_fixture.h"
#include "tests/support/mouse_table.h"
#include "tests/support/steps.h"
#include "toolkit/mouse.h"
#include "toolkit/waits.h"

namespace win_test {

// Key codes the shared fixture does not name; letters as keys::X, keys::Y...
using keys::F1;
using keys::F10;
using keys::F2;
using keys::F3;
using keys::F4;
using keys::PGDN;
using keys::PGUP;
using qor_test::DOWN;
using qor_test::ENTER;
using qor_test::ESC;
using qor_test::SPACE;
using qor_test::UP;

// Input one step per wait (tests/support/steps.h).
using qor_steps::click;
using qor_steps::key;
using qor_steps::look;
using qor_steps::seq;
using qor_steps::Step;
using qor_steps::steps;
using qor_steps::steps_left;

// The screen, or a rectangle of it (corners included), as palette indices.
using Pixels = std::vector<std::uint8_t>;
inline Pixels screen_now() {
    const auto& px = plat::screen().px;
    return Pixels(px.begin(), px.end());
}
inline Pixels area(int l, int t, int r, int b) {
    Pixels out;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) out.push_back(plat::screen().at(x, y));
    return out;
}
inline int count(int l, int t, int r, int b, int colour) {
    int n = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            if (plat::screen().at(x, y) == colour) ++n;
    return n;
}

// An answer to a yes/no window, and whether it means yes.
struct Answer {
    const char* name;
    std::vector<Step> input;
    bool yes;
};
inline void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

// The answers every yes/no window takes (the exit query, the change of
// player), for its box from column `left` to column `right` and from row 163
// to row 187: Y yes, N and Esc no, other keys ignored (`other` among them,
// the window's wait `query` still on after them); a left click inside but
// for the two rightmost columns and the two lowest rows yes, elsewhere or a
// right click no.
inline std::vector<Answer> yes_no_answers(int left, int right, std::uint16_t other, Wait query) {
    const std::vector<Step> ignored_then_no = {key(ENTER), key(SPACE), key(other),
                                               look([query] { EXPECT_EQ(WAITING, query); }), key(keys::N)};
    return {Answer{"Y", {key(keys::Y)}, true},
            Answer{"N", {key(keys::N)}, false},
            Answer{"Esc", {key(ESC)}, false},
            Answer{"EnterSpaceAndOtherKeysAreIgnored", ignored_then_no, false},
            Answer{"ClickOnTheTopLeftCorner", click(left, 163), true},
            Answer{"ClickOnTheLastColumnAndRowThatCount", click(right - 2, 185), true},
            Answer{"ClickOnTheSecondColumnFromTheRight", click(right - 1, 174), false},
            Answer{"ClickOnTheRightmostColumn", click(right, 174), false},
            Answer{"ClickOnTheSecondRowFromTheBottom", click(320, 186), false},
            Answer{"ClickOnTheLowestRow", click(320, 187), false},
            Answer{"ClickLeftOfIt", click(left - 1, 174), false},
            Answer{"ClickAboveIt", click(320, 162), false},
            Answer{"RightClickInside", click(320, 174, true), false}};
}

// A pause (getch) answered through a yes/no window: `open` opens it and
// `on_open` looks at it; after a no the pause must go on with the screen as
// `before`, and a plain key then ends it.
inline std::vector<Step> answered(std::uint16_t open, std::function<void()> on_open, const Answer& a,
                                  const Pixels& before) {
    std::vector<Step> s = seq({{key(open), look(std::move(on_open))}, a.input});
    if (!a.yes) {
        s.push_back(look([&before] {
            EXPECT_EQ(WAITING, Wait::Getch);
            EXPECT_TRUE(screen_now() == before);
        }));
        s.push_back(key(keys::X));
    }
    return s;
}

// With QOR_WINDOW_SHOTS set to a directory, saves the screen there as NAME.png
// to be looked at.
inline void shot(const std::string& name) {
    const char* dir = std::getenv("QOR_WINDOW_SHOTS");
    if (dir == nullptr) return;
    std::string error;
    plat::write_png((std::string(dir) + "/" + name + ".png").c_str(), plat::screen(), &error);
}

// A table to open windows over: the shared fixture's surface with the real
// card pictures, the mouse answering, BAR and BAR1 as the title screen makes
// them, and cards and texts all over the screen, so that a window that does
// not put back exactly what was under it shows.
class WindowTable : public qor_test::MouseTable {
protected:
    void SetUp() override {
        MouseTable::SetUp();
        SEE = 1;
        qor_test::load_cards();
        qor_test::title_bars();
        draw_table();
    }

    static void draw_table() {
        setfillstyle(SOLID_FILL, TABLE_COLOUR);
        bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
        KMAX = 4;
        OURK = 4;
        for (int i = 0; i < 4; ++i) {
            YOURCARDS[i] = CardCell{static_cast<i16>(2 * i), static_cast<i16>(i)};
            MYCARDS[i] = CardCell{static_cast<i16>(2 * i + 1), static_cast<i16>(3 - i)};
        }
        OutYour();
        OutMy();
        // Cards under every window, overlapping, and a line of text.
        const int spots[][2] = {{130, 95}, {190, 120}, {250, 100}, {310, 140},
                                {370, 110}, {430, 150}, {220, 170}, {400, 175}};
        int n = 0;
        for (const auto& s : spots) {
            OutCard(static_cast<i16>(s[0]), static_cast<i16>(s[1]), static_cast<i16>(n % 4),
                    static_cast<i16>(n % 9));
            ++n;
        }
        setcolor(14);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        outtextxy(320, 240, "0123456789 qor");
    }
};

}  // namespace win_test
