// The human's choice of cards: keys, clicks, the marker and the overlay.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "display/cards.h"
#include "display/table.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "tests/support/game_fixture.h"
#include "tests/ui/ui_steps.h"
#include "ui/select.h"
#include "toolkit/waits.h"

namespace {

using namespace ui_test;
using qor_test::ENTER;
using qor_test::ESC;
using qor_test::LEFT;
using qor_test::RIGHT;
using qor_test::SPACE;

// Colours chosen so that an AND of the overlay over the hand shows as its own
// colour: 13 & 6 = 4, where a copy would give 6, XOR 11 and OR 15.
constexpr int HAND = 13, OVERLAY = 6, AND_OF_BOTH = 4, MARKER = 14, BACK = 12;

// Draws the block in the top left corner of the screen and copies it from there, so whatever was
// drawn there is lost; SetUp clears the screen after its last call. Corners are inclusive, hence w
// - 1 and h - 1.
Image block(int w, int h, int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(0, 0, w - 1, h - 1);
    Image img(imagesize(0, 0, w - 1, h - 1));
    getimage(0, 0, w - 1, h - 1, img);
    return img;
}

Image grab(int l, int t, int r, int b) {
    Image img(imagesize(l, t, r, b));
    getimage(l, t, r, b, img);
    return img;
}

// Centres the 31 pixel wide marker under the 61 pixel wide card: (61 - 31) / 2 = 15.
int marker_x(int i) { return hand_x(i) + 15; }

// Every pixel of the rectangle has the colour.
bool all_of(int l, int t, int r, int b, int colour) {
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            if (getpixel(x, y) != colour) return false;
    return true;
}

bool card_is(int i, int colour) {
    return all_of(hand_x(i), YOUR_ROW, hand_x(i) + CARD_W - 1, YOUR_ROW + CARD_H - 1, colour);
}
bool marker_at(int i) { return all_of(marker_x(i), 320, marker_x(i) + 30, 330, MARKER); }
bool marker_gone(int i) { return all_of(marker_x(i), 320, marker_x(i) + 30, 330, TABLE_COLOUR); }

class Select : public Table {
protected:
    // The order matters: the pictures are made on the screen itself, then the table colour wipes
    // it, and only then does deal paint the hand, which the wipe would otherwise remove.
    void SetUp() override {
        Table::SetUp();
        POINT = block(31, 11, MARKER);
        RCARD = block(61, 65, OVERLAY);
        CARD1 = block(61, 65, BACK);
        setfillstyle(SOLID_FILL, TABLE_COLOUR);
        bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
        deal(4, 4);
        for (int k = 0; k < 4; ++k) MYCARDS[k] = {static_cast<i16>(8 - k), static_cast<i16>(k)};
    }

    // A hand of kmax cards laid out in the hand colour; OURK as given.
    static void deal(int kmax, int ourk) {
        KMAX = static_cast<i16>(kmax);
        OURK = static_cast<i16>(ourk);
        for (int k = 0; k < 4; ++k) {
            YOURCARDS[k] = k < kmax ? CardCell{static_cast<i16>(k), static_cast<i16>(k)}
                                    : CardCell{-1, 0};
            // Rank 5 matches no dealt card (0 to 3) and is not -1, so expect_taken fails on any
            // cell that YouInput did not write.
            YOURMOVE[k] = {5, 1};  // left over from an earlier trick
        }
        setfillstyle(SOLID_FILL, HAND);
        // Paints one strip from the first cell to the last, gaps included, even when kmax is below
        // 4.
        bar(hand_x(0), YOUR_ROW, hand_x(3) + CARD_W - 1, YOUR_ROW + CARD_H - 1);
    }

    // Bit k set: YOURMOVE cell k holds card k of the hand; clear: rank -1.
    static void expect_taken(unsigned mask) {
        // Cards keep their own index and are not packed: 0b0110 wants cards 1 and 2 in cells 1 and
        // 2, and rank -1 in cells 0 and 3.
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("cell " + std::to_string(k));
            if (mask >> k & 1) {
                EXPECT_EQ(YOURMOVE[k].rank, YOURCARDS[k].rank);
                EXPECT_EQ(YOURMOVE[k].suit, YOURCARDS[k].suit);
            } else {
                EXPECT_EQ(YOURMOVE[k].rank, -1);
            }
        }
    }
};

// One input of the shared queue: a key, or a click at a point.
struct In {
    std::uint16_t code = 0;
    // A negative x marks a key; give picks press or click by it, so a click needs an x of 0 or
    // more.
    int x = -1, y = -1;
    bool right = false;
};
In k(std::uint16_t code) { return {code}; }
In at(int x, int y) { return {0, x, y, false}; }
In right_at(int x, int y) { return {0, x, y, true}; }

void give(const std::vector<In>& inputs) {
    for (const In& in : inputs) {
        if (in.x < 0) qor_test::press(in.code);
        else qor_test::click(in.x, in.y, in.right);
    }
}

struct PickCase {
    const char* name;
    int kmax;
    std::vector<In> inputs;
    unsigned taken;
    int left = 0;  // inputs still queued when the pick is confirmed
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class Picks : public Select, public ::testing::WithParamInterface<PickCase> {};

// The whole input is queued before YouInput starts. KMAX and OURK are equal and at least 2 in
// these cases, so there is a real choice and the pick has to be confirmed; the inputs left over
// show where it ended.
TEST_P(Picks, EndWithTheCardsTaken) {
    const PickCase& c = GetParam();
    deal(c.kmax, c.kmax);
    give(c.inputs);
    YouInput();
    expect_taken(c.taken);
    EXPECT_EQ(qor_test::pending(), c.left);
}

// Columns 260 and 501 take cards 0 and 3, and rows 250 and 312 still count as the cards. Rows 249
// and 313 do nothing, while row 248 confirms: Space takes card 0, the click ends the pick, and
// Right and Space stay queued, hence left 2. A click also moves the marker: (400, 280) takes card
// 2, Right goes to card 3 and Space takes it, giving 0b1100.
INSTANTIATE_TEST_SUITE_P(
    Select, Picks,
    ::testing::Values(
        PickCase{"SpaceThenEnter", 4, {k(SPACE), k(ENTER)}, 0b0001},
        PickCase{"ArrowsAndSpace", 4, {k(RIGHT), k(SPACE), k(RIGHT), k(SPACE), k(ENTER)}, 0b0110},
        PickCase{"LeftFromFirstWrapsToLast", 4, {k(LEFT), k(SPACE), k(ENTER)}, 0b1000},
        PickCase{"RightFromLastWrapsToFirst", 4,
                 {k(RIGHT), k(RIGHT), k(RIGHT), k(RIGHT), k(SPACE), k(ENTER)}, 0b0001},
        PickCase{"SpaceTwicePutsBack", 4, {k(SPACE), k(SPACE), k(RIGHT), k(SPACE), k(ENTER)},
                 0b0010},
        PickCase{"EnterWithNothingTakenDoesNothing", 4, {k(ENTER), k(RIGHT), k(SPACE), k(ENTER)},
                 0b0010},
        PickCase{"OtherKeysDoNothing", 4, {k(keys::X), k(F5), k(qor_test::UP), k(SPACE), k(ENTER)},
                 0b0001},
        PickCase{"ClickOnACardTakesIt", 4, {at(400, 280), k(ENTER)}, 0b0100},
        PickCase{"ClicksOnTheCornersOfTheCardArea", 4, {at(260, 250), at(501, 312), k(ENTER)},
                 0b1001},
        PickCase{"ClickMovesTheMarker", 4, {at(400, 280), k(RIGHT), k(SPACE), k(ENTER)}, 0b1100},
        PickCase{"ClickBelowTheCardAreaDoesNothing", 4,
                 {at(400, 313), k(ENTER), k(SPACE), k(ENTER)}, 0b0001},
        PickCase{"ClickAt249DoesNothing", 4,
                 {k(SPACE), at(300, 249), k(RIGHT), k(SPACE), k(ENTER)}, 0b0011},
        PickCase{"ClickAt248Confirms", 4, {k(SPACE), at(300, 248), k(RIGHT), k(SPACE)}, 0b0001,
                 2},
        PickCase{"ClickAboveWithNothingTakenDoesNothing", 4, {at(300, 100), k(SPACE), k(ENTER)},
                 0b0001},
        PickCase{"RightClickOnACardOnlyOpensTheMenu", 4,
                 {right_at(400, 280), k(ESC), k(ENTER), k(SPACE), k(ENTER)}, 0b0001},
        PickCase{"HotKeysLeaveThePickAsItWas", 4,
                 {k(SPACE), k(F1), k(ESC), k(F2), k(keys::N), k(F3), k(keys::X), k(F4), k(keys::X),
                  k(F10), k(keys::N), k(ESC), k(ESC), right_at(300, 100), k(ESC), k(RIGHT),
                  k(SPACE), k(ENTER)},
                 0b0011},
        PickCase{"TwoCardsClicksOnCellsTwoAndThreeDoNothing", 2,
                 {at(400, 280), at(480, 280), k(ENTER), k(SPACE), k(ENTER)}, 0b01},
        PickCase{"TwoCardsRightCyclesOverBoth", 2,
                 {k(RIGHT), k(RIGHT), k(SPACE), k(RIGHT), k(SPACE), k(ENTER)}, 0b11},
        PickCase{"TwoCardsLeftCyclesOverBoth", 2, {k(LEFT), k(LEFT), k(LEFT), k(SPACE), k(ENTER)},
                 0b10}),
    [](const auto& p) { return std::string(p.param.name); });

// With only one possible pick the first Space, Enter or left click takes the
// whole hand, without overlays.
struct WholeCase {
    const char* name;
    int kmax, ourk;
    std::vector<In> inputs;
};
void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

class WholeHand : public Select, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(WholeHand, IsTakenAtOnce) {
    const WholeCase& c = GetParam();
    deal(c.kmax, c.ourk);
    give(c.inputs);
    // One key too many: it must still be queued afterwards, which shows that no Enter was needed
    // after the taking input.
    qor_test::press(keys::Y);
    YouInput();
    expect_taken((1u << c.kmax) - 1);
    EXPECT_EQ(qor_test::pending(), 1);
    for (int i = 0; i < c.kmax; ++i) EXPECT_TRUE(card_is(i, HAND)) << "card " << i;
}

// OURK 0 makes three or four cards a forced pick, and so does a hand of one card. Right in the
// first case takes nothing. The click on the empty cell at (400, 280) still takes card 0, as the
// place of the click plays no part here.
INSTANTIATE_TEST_SUITE_P(
    Select, WholeHand,
    ::testing::Values(WholeCase{"AnswerToAWholeHandBySpace", 3, 0, {k(RIGHT), k(SPACE)}},
                      WholeCase{"AnswerToAWholeHandByEnter", 4, 0, {k(ENTER)}},
                      WholeCase{"AnswerToAWholeHandByClickAnywhere", 3, 0, {at(600, 340)}},
                      WholeCase{"AnswerToAWholeHandByClickOnACard", 3, 0, {at(280, 280)}},
                      WholeCase{"OneCardBySpace", 1, 1, {k(SPACE)}},
                      WholeCase{"OneCardByClickOnAnEmptyCell", 1, 1, {at(400, 280)}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Select, OverlayIsAndedOverTheTakenCardAndTheCardRedrawnWhenPutBack) {
    // Draws the real face only to record it, then deal paints the hand plain again. Finding the
    // face after the second Space therefore proves that the card was drawn anew, not that the
    // plain pixels were put back.
    OutCard(static_cast<i16>(hand_x(1)), YOUR_ROW, YOURCARDS[1].suit, YOURCARDS[1].rank);
    const Image face = grab(hand_x(1), YOUR_ROW, hand_x(1) + CARD_W - 1, YOUR_ROW + CARD_H - 1);
    deal(4, 4);

    // The looks run inside YouInput, so face, captured by reference, must live until it returns.
    // The marker stays on card 1 through both Spaces; the last Right brings it to card 2, which
    // gives 0b0100.
    steps({key(RIGHT), key(SPACE), look([] {
               EXPECT_TRUE(card_is(1, AND_OF_BOTH));
               EXPECT_TRUE(card_is(0, HAND));
               EXPECT_TRUE(card_is(2, HAND));
           }),
           key(SPACE), look([&face] {
               EXPECT_EQ(grab(hand_x(1), YOUR_ROW, hand_x(1) + CARD_W - 1, YOUR_ROW + CARD_H - 1), face);
               EXPECT_EQ(YOURMOVE[1].rank, -1);
           }),
           key(RIGHT), key(SPACE), key(ENTER)});
    YouInput();
    expect_taken(0b0100);
    // The overlays stay for the caller to redraw.
    EXPECT_TRUE(card_is(2, AND_OF_BOTH));
}

TEST_F(Select, MarkerFollowsTheInputAndIsRemovedInTheTableColour) {
    // The marker goes 0, 1, 0, then wraps to 3; the click at column 340 takes card 1 and moves the
    // marker there, so Enter confirms 0b0010.
    steps({look([] {
               EXPECT_TRUE(marker_at(0));
               EXPECT_EQ(WAITING, Wait::Select);
           }),
           key(RIGHT), look([] {
               EXPECT_TRUE(marker_at(1));
               EXPECT_TRUE(marker_gone(0));
           }),
           key(LEFT), key(LEFT), look([] {
               EXPECT_TRUE(marker_at(3));
               EXPECT_TRUE(marker_gone(0));
           }),
           buttons_at(1, 340, 280), buttons(0), look([] {
               EXPECT_TRUE(marker_at(1));
               EXPECT_TRUE(marker_gone(3));
               // As a window drawn over the table would leave it.
               setfillstyle(SOLID_FILL, 14);
           }),
           key(ENTER)});
    YouInput();
    expect_taken(0b0010);
    // The last look left the fill colour at 14, the marker's own. A removal that used the current
    // fill style would leave the marker standing, so it has to set the table colour itself.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(marker_gone(i)) << "marker " << i;
    EXPECT_EQ(WAITING, Wait::None);
}

TEST_F(Select, HiddenKeyTurnsTheComputersHandUpAndDownAgain) {
    // Records the face of the computer's first card as the picture to expect; the 61 by 65 area
    // runs from (260, 20) to (320, 84).
    OutCard(260, 20, MYCARDS[0].suit, MYCARDS[0].rank);
    const Image face = grab(260, 20, 320, 84);
    const Image back = CARD1;
    auto shows = [](const Image& img) { return grab(260, 20, 320, 84) == img; };

    steps({key(HIDDEN), look([&] {
               EXPECT_EQ(SEE, 1);
               EXPECT_TRUE(shows(face));
           }),
           key(HIDDEN), look([&] {
               EXPECT_EQ(SEE, 0);
               EXPECT_TRUE(shows(back));
           }),
           key(HIDDEN), key(SPACE), key(ENTER)});
    YouInput();
    EXPECT_EQ(SEE, 1);
    expect_taken(0b0001);  // the hidden key does nothing else
}

TEST_F(Select, KeysTypedBeforeAreDroppedAndKeysTypedAheadAreHandledInTurn) {
    // Were this Space kept, it would take card 0 and the result would be 0b0111 instead of 0b0110.
    plat::key_arrived(SPACE);
    steps({qor_steps::keys({RIGHT, SPACE, RIGHT, SPACE, ENTER})});
    YouInput();
    expect_taken(0b0110);
}

}  // namespace
