/*
 * Builds a step that logs WAITING when run.
 */
#include "tests/app/test_startup_steps.h"

#include "state/globals.h"
#include "platform/backend.h"

namespace startup_test {

Step note_wait(std::vector<Wait>* seen) {
    // Captures only the pointer, so the list must outlive the step.
    return [seen] {
        seen->push_back(WAITING);
        return false;
    };
}

}  // namespace startup_test
