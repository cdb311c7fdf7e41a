// The end-of-match dialog: its answers by key and by mouse, the table put
// back as it was, and the record taken out of the table again on play-on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/continue.h"
#include "platform/bios.h"
#include "platform/keys.h"
#include "tests/engine/engine_support.h"
#include "toolkit/mouse.h"
#include "toolkit/waits.h"

using namespace eng_test;

namespace {

using keys::F1;
using keys::F10;
using keys::F2;
using keys::F3;
using keys::F4;

// Takes the pixels row by row from the top left, so (x, y) stands at y * SCREEN_W + x and two
// snapshots are equal only when no pixel differs.
std::vector<int> screen_pixels() {
    std::vector<int> v;
    v.reserve(SCREEN_W * SCREEN_H);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) v.push_back(getpixel(x, y));
    return v;
}

// Makes ten records that all differ, in name and in games (1 to 10), so a record that moved can be
// told from its neighbours. The zeroing comes first because the records are later compared byte
// for byte, including bytes the name and games do not set.
void fill_records() {
    std::memset(REC, 0, sizeof REC);
    for (int i = 0; i < 10; ++i) {
        std::snprintf(REC[i].name, sizeof REC[i].name, "player %-13d", i);
        REC[i].games = static_cast<i16>(i + 1);
    }
}

// The table with the mouse signed in, the menu bar of the title screen
// (BAR1, colour 7) and something in every colour where the window opens.
class Dialog : public Table {
protected:
    // The order matters: Table::SetUp paints the whole screen, so the bar and stripes must come
    // after it, and BAR1 is read back from the bar just drawn.
    void SetUp() override {
        Table::SetUp();
        plat::set_mouse_absent(false);
        mouse_status();
        setfillstyle(SOLID_FILL, 7);
        bar(0, 0, 175, 13);
        BAR1.assign(imagesize(0, 0, 175, 13), 0);
        getimage(0, 0, 175, 13, BAR1);
        // Forty stripes, each 7 pixels wide, cover x 180 to 459. Their tops vary from 130 to 142
        // and their bottoms from 208 to 220, so a background put back in the wrong place would
        // show.
        for (int i = 0; i < 40; ++i) {
            setfillstyle(SOLID_FILL, i % 16);
            bar(180 + 7 * i, 130 + (i % 5) * 3, 186 + 7 * i, 220 - (i % 7) * 2);
        }
        fill_records();
        // Playing on takes out the record at this place, so it must be a valid index even in tests
        // that do not look at the records.
        NUMBER = 0;
    }
    void TearDown() override {
        Table::TearDown();
        BAR1.clear();
        MOUSE = SHOW = 0;
        WAITING = Wait::None;
    }
};

struct AnswerCase {
    const char* what;
    std::function<void()> input;
    int result;
    bool asks = false;  // the exit query opens on the way
};

// The clicks pin down the edges: x 232 and 406 still hit an item, 231 and 407 miss. Up and Down
// both lead from the first item to the second, as the choice wraps round.
const AnswerCase ANSWERS[] = {
    {"Enter plays on", [] { qor_test::press(qor_test::ENTER); }, 1},
    {"Space plays on", [] { qor_test::press(qor_test::SPACE); }, 1},
    {"Down and Enter end", [] { qor_test::press({qor_test::DOWN, qor_test::ENTER}); }, 0},
    {"Up and Enter end", [] { qor_test::press({qor_test::UP, qor_test::ENTER}); }, 0},
    {"Down twice and Enter play on",
     [] { qor_test::press({qor_test::DOWN, qor_test::DOWN, qor_test::ENTER}); }, 1},
    {"a click on the first item plays on", [] { qor_test::click(320, 164); }, 1},
    {"a click on the second item ends", [] { qor_test::click(320, 186); }, 0},
    {"a click on the second item's corner ends", [] { qor_test::click(232, 192); }, 0},
    {"a click on the first item's corner plays on, whatever is marked",
     [] {
         qor_test::press(qor_test::DOWN);
         qor_test::click(406, 158);
     },
     1},
    // Clicks off the items change nothing: the keys after them decide.
    {"a click between the items",
     [] {
         // Were this click taken as an answer, the dialog would close early and leave Down and
         // Enter in the queue, which the check on pending input catches.
         qor_test::click(320, 175);
         qor_test::press({qor_test::DOWN, qor_test::ENTER});
     },
     0},
    {"a click left of the items",
     [] {
         qor_test::click(231, 164);
         qor_test::press({qor_test::DOWN, qor_test::ENTER});
     },
     0},
    {"a click right of the items",
     [] {
         // Level with the second item: had the click marked it, Enter would give 0 instead of 1.
         qor_test::click(407, 186);
         qor_test::press(qor_test::ENTER);
     },
     1},
    {"other keys and the hot keys do nothing",
     [] { qor_test::press({keys::X, F1, F2, F3, F4, qor_test::LEFT, qor_test::DOWN, qor_test::ENTER}); },
     0},
    {"Esc asks whether to leave; staying keeps the dialog and its choice",
     [] { qor_test::press({qor_test::DOWN, qor_test::ESC, keys::N, qor_test::ENTER}); }, 0, true},
    {"F10 asks too", [] { qor_test::press({F10, keys::N, qor_test::DOWN, qor_test::ENTER}); }, 0, true},
    {"so does the right button",
     [] {
         qor_test::click(100, 300, true);
         qor_test::press({keys::N, qor_test::SPACE});
     },
     1, true},
};

// The cases share one screen, so each relies on the one before having restored it.
TEST_F(Dialog, AnswersAndPutsTheTableBack) {
    for (const AnswerCase& c : ANSWERS) {
        SCOPED_TRACE(c.what);
        const auto before = screen_pixels();
        std::vector<Wait> waits;
        // The hook holds a reference to this pass's list; the next pass replaces it before
        // Continue runs again.
        on_wait([&] { waits.push_back(WAITING); });
        c.input();
        EXPECT_EQ(Continue(), c.result);
        EXPECT_EQ(qor_test::pending(), 0);
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits.front(), Wait::Continue);
        // No window opens but the exit query.
        bool asked = false;
        for (Wait w : waits) {
            EXPECT_TRUE(w == Wait::Continue || w == Wait::ExitQuery);
            asked = asked || w == Wait::ExitQuery;
        }
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(WAITING, Wait::None);
        EXPECT_TRUE(screen_pixels() == before);
    }
}

TEST_F(Dialog, MarksTheChosenItem) {
    // BAR1 of colour 7 XORed over the window's colour 11 shows colour 12.
    std::vector<std::pair<int, int>> seen;
    // Each sample is taken before the next key is handed over: the first shows the opening state,
    // the second the effect of Down, the third that of Up.
    on_wait([&] { seen.emplace_back(getpixel(233, 158), getpixel(233, 180)); });
    qor_test::press({qor_test::DOWN, qor_test::UP, qor_test::ENTER});
    Continue();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(12, 11));
    EXPECT_EQ(seen[1], std::make_pair(11, 12));
    EXPECT_EQ(seen[2], std::make_pair(12, 11));
}

TEST_F(Dialog, PlayingOnTakesTheFiledRecordOutAgain) {
    const struct {
        i16 number;
        bool play;
    } cases[] = {{3, true}, {0, true}, {9, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "NUMBER " << c.number << (c.play ? ", play on" : ", end"));
        // Filled anew for each case, since playing on in the last one may have shifted the
        // records.
        fill_records();
        PlayerRecord before[10];
        std::memcpy(before, REC, sizeof REC);
        NUMBER = c.number;
        if (!c.play) qor_test::press(qor_test::DOWN);
        qor_test::press(qor_test::ENTER);
        EXPECT_EQ(Continue(), c.play ? 1 : 0);
        for (int k = 0; k < 10; ++k) {
            // Finds which old record should now stand at place k. With NUMBER 3 and play on,
            // places 0 to 2 stay, 3 to 8 hold the old 4 to 9, and place 9 keeps its own, so the
            // last record stands twice. With NUMBER 9, or when the match ends, nothing moves.
            const int from = !c.play || k < c.number || k == 9 ? k : k + 1;
            EXPECT_EQ(std::memcmp(&REC[k], &before[from], sizeof REC[k]), 0) << "place " << k;
        }
    }
}

TEST_F(Dialog, TracesTheAnswer) {
    Trace trace;
    qor_test::press(qor_test::ENTER);
    Continue();
    qor_test::press({qor_test::DOWN, qor_test::ENTER});
    Continue();
    EXPECT_EQ(trace.events("continue"),
              (std::vector<std::string>{"{\"ev\":\"continue\",\"play\":true}",
                                        "{\"ev\":\"continue\",\"play\":false}"}));
}

}  // namespace
