/*
 * Brackets each test with the same reset on both sides, around the shared fixture's start_table
 * and stop.
 */
#include "tests/support/mouse_table.h"

#include "app/startup.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "tests/support/game_fixture.h"
#include "tests/support/steps.h"
#include "toolkit/mouse.h"
#include "toolkit/waits.h"

namespace qor_test {

void reset_state() { reset_game(); }

// Draws on the screen's top left corner and leaves the bar and fill style there, so the surface
// must already be open.
Image solid_block(int w, int h, int colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(0, 0, w - 1, h - 1);
    Image img(imagesize(0, 0, w - 1, h - 1));
    getimage(0, 0, w - 1, h - 1, img);
    return img;
}

void title_bars() {
    BAR = solid_block(420, 14, 9);
    BAR1 = solid_block(176, 14, 7);
}

void MouseTable::SetUp() {
    reset_state();
    plat::set_mouse_absent(false);
    start_table();
    mouse_status();
}

void MouseTable::TearDown() {
    qor_steps::clear_steps();
    stop();
    // A test may have set the mouse absent; this keeps that from reaching the next one.
    plat::set_mouse_absent(false);
    reset_state();
}

}  // namespace qor_test
