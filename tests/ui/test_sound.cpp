// The sound switch with its message window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "state/globals.h"
#include "tests/ui/window_fixture.h"
#include "ui/select.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

using namespace win_test;

constexpr int L = 256, T = 163, R = 384, B = 187;

using SoundSwitch = WindowTable;

// F3 during a pause: every press switches the sound and shows the message,
// which says the new state; the key or click that closes it is dropped and
// the pause needs one more.
TEST_F(SoundSwitch, EachF3DuringAPauseSwitchesAndThePauseGoesOn) {
    const Pixels before = screen_now();
    Pixels off, on;
    steps(seq({{key(F3), look([&] {
                    EXPECT_EQ(WAITING, Wait::SoundMessage);
                    EXPECT_EQ(SND, 0);
                    off = area(L, T, R, B);
                    shot("sound_off");
                }),
                key(SPACE), look([&] {
                    EXPECT_EQ(WAITING, Wait::Getch);
                    EXPECT_TRUE(screen_now() == before);
                }),
                key(F3), look([&] {
                    EXPECT_EQ(SND, 1);
                    on = area(L, T, R, B);
                })},
               click(300, 100),
               {key(F3), look([&] {
                    EXPECT_EQ(SND, 0);
                    EXPECT_TRUE(area(L, T, R, B) == off);
                })},
               click(300, 100, true),
               {look([] { EXPECT_EQ(WAITING, Wait::Getch); }), key(keys::X)}}));
    getch();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_FALSE(off == on);
    // The message is written in red inside its window.
    EXPECT_GT(std::count(off.begin(), off.end(), 4), 40);
    EXPECT_TRUE(screen_now() == before);
}

// From the card selection the key that closes the message stays waiting and
// is the selection's next input: Space takes the card under the marker.
TEST_F(SoundSwitch, TheKeyThatClosesItIsTheCardSelectionsNextInput) {
    steps({key(F3), look([] { EXPECT_EQ(WAITING, Wait::SoundMessage); }), key(SPACE),
           look([] { EXPECT_EQ(WAITING, Wait::Select); }), key(ENTER)});
    YouInput();
    EXPECT_EQ(steps_left(), 0);
    EXPECT_EQ(SND, 0);
    EXPECT_EQ(YOURMOVE[0].rank, YOURCARDS[0].rank);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(YOURMOVE[i].rank, -1);
}

}  // namespace
