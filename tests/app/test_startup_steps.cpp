#include "tests/app/test_startup_steps.h"

#include "app/globals.h"
#include "platform/backend.h"

namespace startup_test {

Step note_wait(std::vector<Wait>* seen) {
    return [seen] {
        seen->push_back(WAITING);
        return false;
    };
}

void reset_state() {
    reset_globals();
    WAITING = Wait::None;
}

}  // namespace startup_test
