#include "tests/ui/ui_steps.h"

#include <deque>
#include <vector>

#include "app/globals.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "tests/support/game_fixture.h"
#include "ui/mouse.h"
#include "ui/waits.h"

namespace ui_test {
namespace {

std::deque<Step> queue;

bool feed() {
    while (!queue.empty()) {
        Step s = std::move(queue.front());
        queue.pop_front();
        if (s()) return true;
    }
    return false;
}

void reset_switches() {
    MOUSE = 0;
    SHOW = 0;
    SEE = 0;
    WAITING = Wait::None;
}

}  // namespace

void Table::SetUp() {
    reset_switches();
    plat::set_mouse_absent(false);
    qor_test::start_table();
    mouse_status();
}

void Table::TearDown() {
    queue.clear();
    qor_test::stop();
    plat::set_mouse_absent(false);
    reset_switches();
}

void steps(std::vector<Step> list) {
    queue.assign(list.begin(), list.end());
    plat::set_feeder(feed);
}

int steps_left() { return static_cast<int>(queue.size()); }

Step key(std::uint16_t code) {
    return [code] {
        plat::key_arrived(code);
        return true;
    };
}

Step keys(std::initializer_list<std::uint16_t> codes) {
    std::vector<std::uint16_t> all(codes);
    return [all] {
        for (auto c : all) plat::key_arrived(c);
        return true;
    };
}

Step buttons(int mask) {
    return [mask] {
        plat::buttons_changed(mask);
        return true;
    };
}

Step buttons_at(int mask, int x, int y) {
    return [mask, x, y] {
        plat::pointer_moved(x, y);
        plat::buttons_changed(mask);
        return true;
    };
}

Step look(std::function<void()> check) {
    return [check] {
        check();
        return false;
    };
}

}  // namespace ui_test
