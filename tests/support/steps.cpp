/*
 * Drives the game from a queue of callables, which the feeder runs in order as the game waits.
 * steps() puts its feeder in place of the one before, so it must follow start_table, which
 * installs another.
 */
#include "tests/support/steps.h"

#include <deque>
#include <utility>

#include "platform/backend.h"

namespace qor_steps {
namespace {

std::deque<Step> queue;

// With look, look, key queued, one call runs all three and returns true. Looks left at the end
// still run before false is returned.
bool feed() {
    while (!queue.empty()) {
        // Taken off the queue before it runs, so a look that asks steps_left() is not counted
        // itself.
        Step s = std::move(queue.front());
        queue.pop_front();
        if (s()) return true;
    }
    return false;
}

}  // namespace

void steps(Steps list) {
    queue.assign(list.begin(), list.end());
    plat::set_feeder(feed);
}

int steps_left() { return static_cast<int>(queue.size()); }

void clear_steps() { queue.clear(); }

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
    return [check = std::move(check)] {
        check();
        return false;
    };
}

Steps click(int x, int y, bool right) { return {buttons_at(right ? 2 : 1, x, y), buttons(0)}; }

Steps seq(std::initializer_list<Steps> parts) {
    Steps all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace qor_steps
