#include "tests/app/test_startup_steps.h"

#include <deque>

#include "app/globals.h"
#include "platform/backend.h"

namespace startup_test {
namespace {

std::deque<Step> queue;
bool release_due = false;

bool feed() {
    if (release_due) {
        release_due = false;
        plat::buttons_changed(0);
        return true;
    }
    while (!queue.empty()) {
        Step s = std::move(queue.front());
        queue.pop_front();
        if (s()) return true;
    }
    return false;
}

}  // namespace

void steps(std::vector<Step> list) {
    queue.assign(list.begin(), list.end());
    release_due = false;
    plat::set_feeder(feed);
}

int steps_left() { return static_cast<int>(queue.size()); }

Step key(std::uint16_t code) {
    return [code] {
        plat::key_arrived(code);
        return true;
    };
}

Step click(int x, int y, int mask) {
    return [x, y, mask] {
        plat::pointer_moved(x, y);
        plat::buttons_changed(mask);
        release_due = true;
        return true;
    };
}

Step note_wait(std::vector<Wait>* seen) {
    return [seen] {
        seen->push_back(WAITING);
        return false;
    };
}

Step look(std::function<void()> check) {
    return [check] {
        check();
        return false;
    };
}

void reset_switches() {
    MOUSE = 0;
    SHOW = 0;
    SEE = 0;
    SND = 1;
    ERROR = 0;
    BEGIN = 0;
    WAITING = Wait::None;
}

}  // namespace startup_test
