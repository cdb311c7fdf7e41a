/*
 * Readies the table for each input test and puts the globals and the mouse driver back afterwards.
 */
#include "tests/ui/ui_steps.h"

#include "app/globals.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "tests/support/game_fixture.h"
#include "ui/mouse.h"
#include "ui/waits.h"

namespace ui_test {
namespace {

void reset_state() {
    reset_globals();
    WAITING = Wait::None;
}

}  // namespace

void Table::SetUp() {
    reset_state();
    plat::set_mouse_absent(false);
    qor_test::start_table();
    // The driver must already be present here, or MOUSE is not set.
    mouse_status();
}

void Table::TearDown() {
    qor_steps::clear_steps();
    qor_test::stop();
    plat::set_mouse_absent(false);
    reset_state();
}

}  // namespace ui_test
