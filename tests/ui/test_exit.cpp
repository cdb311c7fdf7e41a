// The exit query: its answers, the edges of its window, and its title-screen
// form that asks again until a left click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "platform/dos.h"
#include "tests/support/trace_lines.h"
#include "tests/ui/window_fixture.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"
#include "ui/windows.h"

namespace {

using namespace win_test;

constexpr int L = 236, T = 163, R = 404, B = 187;

// A trace of the test's own, to see whether the yes was recorded.
class ExitQuery : public WindowTable {
protected:
    std::unique_ptr<qor_test::TraceFile> trace;
    void SetUp() override {
        WindowTable::SetUp();
        trace = std::make_unique<qor_test::TraceFile>();
    }
    void TearDown() override {
        trace.reset();
        WindowTable::TearDown();
    }
    std::string last_event() { return trace->last(); }
};

class ExitAnswers : public ExitQuery, public ::testing::WithParamInterface<Answer> {};

// F10 during a pause. A yes ends the program at once with status 0 and the
// query still on the screen; a no puts the screen back and the pause goes on.
TEST_P(ExitAnswers, YesEndsTheProgramNoGoesOn) {
    const Answer& a = GetParam();
    const Pixels before = screen_now();
    Pixels query;
    steps(answered(
        F10,
        [&] {
            EXPECT_EQ(WAITING, Wait::ExitQuery);
            query = area(L, T, R, B);
        },
        a, before));
    bool ended = false;
    try {
        getch();
    } catch (const dos::ProgramEnd& end) {
        ended = true;
        EXPECT_EQ(end.status, 0);
        EXPECT_TRUE(end.run_handlers);
    }
    EXPECT_EQ(ended, a.yes);
    EXPECT_EQ(steps_left(), 0);
    if (a.yes) {
        EXPECT_EQ(last_event(), "{\"ev\":\"exit\"}");
        EXPECT_TRUE(area(L, T, R, B) == query);
    } else {
        EXPECT_NE(last_event(), "{\"ev\":\"exit\"}");
        EXPECT_TRUE(screen_now() == before);
    }
}

// Still open after Enter, Space and another key: the no that follows must be needed.
INSTANTIATE_TEST_SUITE_P(
    Exit, ExitAnswers, ::testing::ValuesIn(yes_no_answers(L, R, keys::X, Wait::ExitQuery)),
    [](const auto& p) { return std::string(p.param.name); });

// The title-screen form: after a no the title stays in charge; a key or a
// right click asks again, a left click ends the call.
TEST_F(ExitQuery, TheTitleFormAsksAgainUntilALeftClick) {
    const Pixels before = screen_now();
    steps(seq({{look([] { EXPECT_EQ(WAITING, Wait::ExitQuery); }), key(keys::N),
                look([&] {
                    EXPECT_EQ(WAITING, Wait::ExitTitle);
                    EXPECT_TRUE(screen_now() == before);
                }),
                key(keys::X), look([] { EXPECT_EQ(WAITING, Wait::ExitQuery); }), key(ESC)},
               click(500, 300, true),
               {look([] { EXPECT_EQ(WAITING, Wait::ExitQuery); })},
               click(320, 190),  // outside: a no
               {look([] { EXPECT_EQ(WAITING, Wait::ExitTitle); })},
               click(320, 174)}));  // over the place of the query, but it is closed
    ExON(2);
    EXPECT_EQ(steps_left(), 0);
    EXPECT_EQ(WAITING, Wait::None);
    EXPECT_TRUE(screen_now() == before);
}

TEST_F(ExitQuery, TheTitleFormEndsTheProgramOnAYesAskedAgain) {
    steps(seq({{key(keys::N)}, click(500, 300, true), {key(keys::Y)}}));
    EXPECT_THROW(ExON(2), dos::ProgramEnd);
    EXPECT_EQ(last_event(), "{\"ev\":\"exit\"}");
}

// Every right click over the title asks again in the same frame of ExON: the
// stack stays as deep however often the user says no.
namespace again {

int cycles_left;
int phase;
std::uintptr_t lowest, highest;

bool feed() {
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    lowest = std::min(lowest, here);
    highest = std::max(highest, here);
    const bool last = cycles_left == 0;
    switch (phase++ % 3) {
        case 0: plat::key_arrived(keys::N); break;  // the query's no
        case 1:                                    // over the title: press...
            plat::pointer_moved(500, 300);
            plat::buttons_changed(last ? 1 : 2);
            break;
        default:  // ... and release: a right click asks again, the left one ends
            plat::buttons_changed(0);
            if (!last) --cycles_left;
            break;
    }
    return true;
}

}  // namespace again

TEST_F(ExitQuery, TheTitleFormKeepsTheStackBoundedOverManyRightClicks) {
    again::cycles_left = 5000;
    again::phase = 0;
    again::lowest = UINTPTR_MAX;
    again::highest = 0;
    plat::set_feeder(again::feed);
    ExON(2);
    EXPECT_EQ(again::cycles_left, 0);
    // One frame of ExON and of the click reader per right click would take
    // hundreds of kilobytes.
    EXPECT_LT(again::highest - again::lowest, 16u * 1024u);
}

}  // namespace
