// The mouse wrappers and the click reader.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "state/globals.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "tests/ui/ui_steps.h"
#include "toolkit/mouse.h"

namespace {

using namespace ui_test;

using Mouse = Table;

TEST_F(Mouse, StatusSetsTheSwitchOnlyWhenADriverAnswers) {
    MOUSE = 0;
    EXPECT_EQ(mouse_status(), 2);
    EXPECT_EQ(MOUSE, 1);

    // The first call left MOUSE at 1, so it is cleared again; what counts here is that a missing
    // driver gives 0 and does not turn the switch on.
    MOUSE = 0;
    plat::set_mouse_absent(true);
    EXPECT_EQ(mouse_status(), 0);
    EXPECT_EQ(MOUSE, 0);
}

TEST_F(Mouse, WithoutDriverNothingReachesIt) {
    MOUSE = 0;
    mouse_show(1);
    set_position(100, 100);
    EXPECT_EQ(SHOW, 0);
    EXPECT_FALSE(plat::mouse_view().shown);
    EXPECT_EQ(plat::mouse_view().x, SCREEN_W / 2);

    // Buttons down would hold mouse_position until they come up.
    plat::buttons_changed(1);
    // The start values tell written from untouched: left and right must turn from 5 to 0, while x
    // and y must keep 77 and 88.
    int left = 5, right = 5, x = 77, y = 88;
    EXPECT_EQ(mouse_position(left, right, x, y), 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 88);
    EXPECT_EQ(MouseScan(1), 0);
}

TEST_F(Mouse, ShowPassesOnlyChangesToTheDriver) {
    // The driver counts hides: two hides passed on would need two shows.
    mouse_show(1);
    // The first hide is passed on and the second held back, so the single show after them is
    // enough to bring the cursor back.
    mouse_show(0);
    mouse_show(0);
    mouse_show(1);
    EXPECT_TRUE(plat::mouse_view().shown);
    mouse_show(1);
    mouse_show(0);
    EXPECT_FALSE(plat::mouse_view().shown);
    EXPECT_EQ(SHOW, 0);
}

TEST_F(Mouse, InitMouseSetsTheGameRangeAndLeavesTheCursorHidden) {
    InitMouse();
    auto v = plat::mouse_view();
    EXPECT_EQ(v.x, 320);
    EXPECT_EQ(v.y, 160);
    EXPECT_FALSE(v.shown);
    EXPECT_EQ(SHOW, 0);

    // Both points lie outside the range, so the clamped position shows its limits: columns 9 to
    // 630 and rows 9 to 340.
    plat::pointer_moved(0, 0);
    EXPECT_EQ(plat::mouse_view().x, 9);
    EXPECT_EQ(plat::mouse_view().y, 9);
    plat::pointer_moved(1000, 1000);
    EXPECT_EQ(plat::mouse_view().x, 630);
    EXPECT_EQ(plat::mouse_view().y, 340);
}

// The buttons at the first reading, then one change per wait until all are up.
struct ClickCase {
    const char* name;
    std::vector<int> masks;
    int code;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickCodes : public Table, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickCodes, ReportTheLastButtonDownBeforeTheRelease) {
    const ClickCase& c = GetParam();
    plat::pointer_moved(100, 100);
    plat::buttons_changed(c.masks.front());
    // The position is the one at the release.
    std::vector<Step> changes;
    // For {1, 3, 2, 0} this queues buttons 3, buttons 2, then 0 at (400, 200). With the lone mask
    // {0} nothing is queued and mouse_position must return without waiting.
    for (std::size_t k = 1; k < c.masks.size(); ++k) {
        bool last = k + 1 == c.masks.size();
        changes.push_back(last ? buttons_at(c.masks[k], 400, 200) : buttons(c.masks[k]));
    }
    steps(changes);
    int left = -1, right = -1, x = 0, y = 0;
    EXPECT_EQ(mouse_position(left, right, x, y), c.code);
    EXPECT_EQ(left, c.code == 1 ? 1 : 0);
    EXPECT_EQ(right, c.code == 2 ? 1 : 0);
    EXPECT_EQ(steps_left(), 0);  // it waited for the release
    if (c.masks.size() > 1) {
        EXPECT_EQ(x, 400);
        EXPECT_EQ(y, 200);
    } else {
        // No release happened, so the position is the one set before the call.
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 100);
    }
}

// Both buttons down (3) count as left. The last mask before the 0 decides: {1, 3, 2, 0} ends on 2
// and gives right, {2, 3, 0} ends on 3 and gives left.
INSTANTIATE_TEST_SUITE_P(
    Mouse, ClickCodes,
    ::testing::Values(ClickCase{"NoButton", {0}, 0}, ClickCase{"Left", {1, 0}, 1},
                      ClickCase{"Right", {2, 0}, 2}, ClickCase{"BothTogether", {3, 0}, 1},
                      ClickCase{"LeftThenBothThenRight", {1, 3, 2, 0}, 2},
                      ClickCase{"RightThenBoth", {2, 3, 0}, 1},
                      ClickCase{"BothThenLeft", {3, 1, 0}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
