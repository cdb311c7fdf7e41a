// The title screen: the colours and bars it leaves, the pack it scatters,
// and its wait with the exit query.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "display/cards.h"
#include "title/title.h"
#include "rules/pack.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "tests/app/test_startup_steps.h"
#include "tests/support/game_fixture.h"
#include "toolkit/mouse.h"

namespace {

using namespace startup_test;

constexpr unsigned SEED = 4242;

using Screen = std::vector<int>;

Screen grab() {
    Screen s(640 * 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) s[static_cast<std::size_t>(y * 640 + x)] = getpixel(x, y);
    return s;
}

// Every pixel of a saved block, put on the screen at (0, 0), is this colour.
bool block_of_colour(const Image& img, int w, int h, int colour) {
    if (img.size() != imagesize(0, 0, w - 1, h - 1)) return false;
    cleardevice();
    putimage(0, 0, img, COPY_PUT);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (getpixel(x, y) != colour) return false;
    return true;
}

// The screen as the start-up leaves it for the title: the surface just
// opened in the default colours, the chosen-card overlay at (0, 3).
class TitleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        plat::set_mouse_absent(false);
        qor_test::start_table();
        qor_test::load_cards();
        mouse_status();
        InitMouse();
        make_pack();
        dos::srand(SEED);
        setpalette(8, 56);
        setpalette(9, 57);
        setpalette(7, 7);
        cleardevice();
        putimage(0, 3, RCARD, COPY_PUT);
    }
    void TearDown() override {
        free_pack();
        BAR.clear();
        BAR1.clear();
        qor_test::stop();
        reset_state();
    }
};

TEST_F(TitleScreen, LeavesTheColoursOfPlayTheBarsAndAClearedScreen) {
    steps({key(ENTER)});
    Intro();
    EXPECT_EQ(getpalette(8), 0);
    EXPECT_EQ(getpalette(9), 16);
    EXPECT_EQ(getpalette(7), 18);
    Screen after = grab();
    for (int c : after) ASSERT_EQ(c, 7) << "the screen is cleared to colour 7";
    EXPECT_TRUE(block_of_colour(BAR, 420, 14, 9));
    EXPECT_TRUE(block_of_colour(BAR1, 176, 14, 7));
    EXPECT_EQ(SHOW, 0);
}

// Where the title and the two small lines may cover the cards or the cloth.
bool in_lettering(int x, int y) {
    bool lines = (y >= 15 && y <= 45) || (y >= 295 && y <= 325);
    bool title = x >= 80 && x <= 560 && y >= 105 && y <= 200;
    return lines || title;
}

TEST_F(TitleScreen, ShowsEachCardOfTheShuffleWhereItsTwoDrawsPutIt) {
    Screen shown;
    steps({look([&] {
               EXPECT_EQ(WAITING, Wait::Title);
               shown = grab();
           }),
           key(ENTER)});
    Intro();
    ASSERT_FALSE(shown.empty());

    // The draws again: the shuffle's 36, then y before x for each card from
    // the head of the shuffled pack.
    dos::srand(SEED);
    for (int i = 0; i < 36; ++i) dos::rand();
    struct Placed {
        int x, y, suit, rank;
    };
    std::vector<Placed> cards;
    for (PackNode* p = PACK0; p; p = p->next) {
        int y = 60 + dos::rand() % 165;
        int x = 110 + dos::rand() % 360;
        cards.push_back({x, y, p->suit, p->rank});
    }
    ASSERT_EQ(cards.size(), 36u);

    auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y * 640 + x)]; };
    EXPECT_EQ(at(0, 0), 3);
    EXPECT_EQ(at(639, 349), 3);
    EXPECT_EQ(at(1, 1), 14);
    EXPECT_EQ(at(638, 348), 14);

    // Off the cards and the lettering lies the cloth alone.
    std::vector<bool> covered(640 * 350, false);
    for (const Placed& c : cards)
        for (int y = c.y; y < c.y + 65; ++y)
            for (int x = c.x; x < c.x + 61; ++x) covered[static_cast<std::size_t>(y * 640 + x)] = true;
    for (int y = 2; y < 348; ++y)
        for (int x = 2; x < 638; ++x)
            if (!covered[static_cast<std::size_t>(y * 640 + x)] && !in_lettering(x, y)) {
                ASSERT_EQ(at(x, y), 9) << "at (" << x << ", " << y << ")";
            }

    // The last card lies on top of the others, whole where no lettering is.
    const Placed& top = cards.back();
    cleardevice();
    OutCard(static_cast<i16>(top.x), static_cast<i16>(top.y), static_cast<i16>(top.suit),
            static_cast<i16>(top.rank));
    int compared = 0;
    for (int y = top.y; y < top.y + 65; ++y)
        for (int x = top.x; x < top.x + 61; ++x) {
            if (in_lettering(x, y)) continue;
            ASSERT_EQ(at(x, y), getpixel(x, y)) << "at (" << x << ", " << y << ")";
            ++compared;
        }
    EXPECT_GT(compared, 0);
}

TEST_F(TitleScreen, KeysTypedWhileItIsDrawnDoNotCount) {
    plat::key_arrived(ESC);  // would ask whether to leave
    std::vector<Wait> seen;
    steps({note_wait(&seen), key(ENTER), note_wait(&seen)});
    Intro();
    EXPECT_EQ(seen, std::vector<Wait>{Wait::Title});
    EXPECT_EQ(steps_left(), 1);
}

// What ends the title screen, and the waits it goes through on the way.
struct Case {
    const char* name;
    std::vector<Step> (*input)(std::vector<Wait>* seen);
    std::vector<Wait> waits;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TitleInput : public TitleScreen, public ::testing::WithParamInterface<Case> {};

TEST_P(TitleInput, EndsOnlyAfterTheWaitsItMust) {
    std::vector<Wait> seen;
    steps(GetParam().input(&seen));
    Intro();
    EXPECT_EQ(seen, GetParam().waits);
    EXPECT_EQ(steps_left(), 0);
}

const Wait T = Wait::Title, Q = Wait::ExitQuery, A = Wait::ExitTitle;

INSTANTIATE_TEST_SUITE_P(
    Title, TitleInput,
    ::testing::Values(
        Case{"Enter", [](auto* s) { return std::vector<Step>{note_wait(s), key(ENTER)}; }, {T}},
        Case{"Letter", [](auto* s) { return std::vector<Step>{note_wait(s), key(keys::Q)}; }, {T}},
        Case{"LeftClick", [](auto* s) { return seq({{note_wait(s)}, click(320, 200)}); },
             {T}},
        Case{"EscThenNoThenClick",
             [](auto* s) {
                 return seq({{note_wait(s), key(ESC), note_wait(s), key(keys::N), note_wait(s)},
                             click(100, 100)});
             },
             {T, Q, A}},
        Case{"F10ThenEscThenClick",
             [](auto* s) {
                 return seq({{note_wait(s), key(F10), note_wait(s), key(ESC), note_wait(s)},
                             click(100, 100)});
             },
             {T, Q, A}},
        Case{"RightClickThenNoThenClick",
             [](auto* s) {
                 return seq({{note_wait(s)}, click(320, 200, true), {note_wait(s), key(keys::N), note_wait(s)},
                             click(100, 100)});
             },
             {T, Q, A}},
        // After a no, any key asks again, and so does a right click.
        Case{"AfterANoEveryKeyAsksAgain",
             [](auto* s) {
                 return seq({{note_wait(s), key(ESC), note_wait(s), key(keys::N), note_wait(s), key(ENTER),
                              note_wait(s), key(keys::N), note_wait(s)},
                             click(5, 5, true),
                             {note_wait(s), key(keys::N), note_wait(s)},
                             click(100, 100)});
             },
             {T, Q, A, Q, A, Q, A}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TitleScreen, YesInTheQueryLeavesTheProgram) {
    steps({key(ESC), key(keys::Y)});
    try {
        Intro();
        FAIL() << "the title screen went on after a yes";
    } catch (const dos::ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
        EXPECT_TRUE(end.run_handlers);
    }
}

TEST_F(TitleScreen, WithoutAMouseOnlyKeysEndIt) {
    MOUSE = 0;
    std::vector<Wait> seen;
    steps(seq({{note_wait(&seen)}, click(320, 200), {note_wait(&seen), key(ENTER)}}));
    Intro();
    EXPECT_EQ(seen, (std::vector<Wait>{T, T}));
}

}  // namespace
