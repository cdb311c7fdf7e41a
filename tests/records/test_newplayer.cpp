// The change of player: the query and its edges, what a yes stores, and the
// way back to the sign-in, again and again, from the middle of deals.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/unwind.h"
#include "engine/deal.h"
#include "rules/pack.h"
#include "platform/keys.h"
#include "tests/records/test_records_support.h"
#include "tests/support/trace_lines.h"
#include "tests/ui/window_fixture.h"
#include "ui/select.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

using namespace win_test;

constexpr int L = 196, T = 163, R = 444, B = 187;

class ChangeOfPlayer : public WindowTable {
protected:
    std::unique_ptr<qor_test::TraceFile> trace;
    void SetUp() override {
        WindowTable::SetUp();
        std::memset(REC, 0, sizeof REC);
        PLAYER = rec_test::record("Me", 12, 0, 0);
        trace = std::make_unique<qor_test::TraceFile>();
    }
    void TearDown() override {
        trace.reset();
        WindowTable::TearDown();
    }
    std::vector<std::string> events() { return trace->lines(); }
};

class ChangeAnswers : public ChangeOfPlayer, public ::testing::WithParamInterface<Answer> {};

// F2 during a pause. The window is closed whatever the answer; a yes leaves
// the pause for the sign-in, a no lets the pause go on.
TEST_P(ChangeAnswers, YesLeavesForTheSignInNoGoesOn) {
    const Answer& a = GetParam();
    const Pixels before = screen_now();
    steps(answered(
        F2,
        [] {
            EXPECT_EQ(WAITING, Wait::ChangePlayer);
            shot("change_of_player");
        },
        a, before));
    bool left = false;
    try {
        getch();
    } catch (const BackToSignIn&) {
        left = true;
    }
    EXPECT_EQ(left, a.yes);
    EXPECT_EQ(steps_left(), 0);
    EXPECT_TRUE(screen_now() == before);
    const std::vector<std::string> ev = events();
    if (a.yes) {
        // A player without a finished match: nothing is written.
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0], "{\"ev\":\"player_change\",\"saved\":false}");
    } else {
        EXPECT_TRUE(ev.empty());
    }
}

// F2 is one of the keys the query ignores.
INSTANTIATE_TEST_SUITE_P(
    Change, ChangeAnswers, ::testing::ValuesIn(yes_no_answers(L, R, F2, Wait::ChangePlayer)),
    [](const auto& p) { return std::string(p.param.name); });

// From the card selection a yes leaves the selection too.
TEST_F(ChangeOfPlayer, AYesLeavesTheCardSelection) {
    steps({key(SPACE), key(F2), key(keys::Y)});
    EXPECT_THROW(YouInput(), BackToSignIn);
    EXPECT_EQ(steps_left(), 0);
    EXPECT_EQ(WAITING, Wait::None);
}

// A player with a finished match has his record written as it was booked,
// before the sign-in; the match in progress is not booked.
TEST_F(ChangeOfPlayer, APlayerWithAFinishedMatchIsWrittenFirst) {
    rec_test::GameDir dir;
    PlayerRecord table[10];
    for (PlayerRecord& r : table) r = rec_test::record("", 0, 0, 0, "          ");
    std::memcpy(REC, table, sizeof REC);
    dir.fill(table);
    PLAYER = rec_test::record("Booked", 37, 2, 1);
    const PlayerRecord booked = PLAYER;
    RATING = 90;  // the running rating of the dropped match

    steps({key(F2), key(keys::Y)});
    EXPECT_THROW(getch(), BackToSignIn);

    const std::vector<std::string> ev = events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].rfind("{\"ev\":\"records\",\"number\":0,", 0), 0u) << ev[0];
    EXPECT_NE(ev[0].find("\"saved\":true"), std::string::npos) << ev[0];
    EXPECT_EQ(ev[1], "{\"ev\":\"player_change\",\"saved\":true}");
    EXPECT_TRUE(rec_test::same(REC[0], booked));
    const std::string sav = rec_test::read_bytes("qor.sav");
    EXPECT_EQ(sav, disk_bytes(sav_text(REC)));
}

// The change of player many times over, each time in the middle of a deal,
// through the main loop and the real sign-in: a new player signs in, plays
// the deal on, and at a card selection asks for the change and says yes.
namespace loop {

struct Stop {};

int changes_left;
int selects;          // card selections since the last sign-in
int typed;            // characters typed into the field being filled
std::uint16_t last;   // the last key of the card selection
std::vector<std::uintptr_t> depth;  // the stack at each query
std::vector<std::size_t> heap;      // the heap in use at each query

void give(std::uint16_t code) { plat::key_arrived(code); }

bool feed() {
    switch (WAITING) {
        case Wait::SignInChoose: give(ENTER); break;  // "Новый игрок" is marked
        case Wait::SignInName:
        case Wait::SignInPassword:
            give(typed++ == 0 ? keys::for_char('p') : ENTER);
            if (typed == 2) typed = 0;
            break;
        case Wait::Getch: give(ENTER); break;
        case Wait::Select: {
            if (++selects == 3) {
                give(F2);
                break;
            }
            const int need = OURK < KMAX ? KMAX - OURK : 1;
            int taken = 0;
            for (int j = 0; j < KMAX; ++j)
                if (YOURMOVE[j].rank != -1) ++taken;
            last = taken >= need ? ENTER : last == SPACE ? qor_test::RIGHT : SPACE;
            give(last);
            break;
        }
        case Wait::ChangePlayer:
            depth.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
            heap.push_back(mallinfo2().uordblks);
            if (changes_left-- == 0) throw Stop{};
            selects = 0;
            give(keys::Y);
            break;
        default:
            ADD_FAILURE() << "an unexpected wait " << static_cast<int>(WAITING);
            return false;
    }
    return true;
}

}  // namespace loop

TEST_F(ChangeOfPlayer, ManyTimesInARowFromTheMiddleOfDeals) {
    trace->close();
    make_pack();
    BEGIN = 1;
    SND = 0;
    loop::changes_left = 150;
    loop::selects = 0;
    loop::typed = 0;
    loop::last = 0;
    // Room for every measurement, so that they do not move the heap themselves.
    loop::depth.clear();
    loop::depth.reserve(400);
    loop::heap.clear();
    loop::heap.reserve(400);
    plat::set_feeder(loop::feed);
    EXPECT_THROW(MainLoop(), loop::Stop);
    free_pack();
    BEGIN = 0;

    ASSERT_EQ(loop::depth.size(), 151u);
    // The query is asked from a lead or from an answer, a frame more or less;
    // a change that did not unwind would add frames with every change.
    const auto [lo, hi] = std::minmax_element(loop::depth.begin(), loop::depth.end());
    EXPECT_LT(*hi - *lo, 4096u);
    // Nothing is kept from one player to the next: after the first few
    // changes the heap in use stays where it was.
    EXPECT_LE(loop::heap.back(), loop::heap[20] + 4096);
}

}  // namespace
