/*
 * Passes each save step to one replaceable hook, and reports no fault without one.
 */
#include "tests/support/save_seam.h"

namespace {
SaveHook hook = nullptr;
}  // namespace

void set_save_hook(SaveHook h) { hook = h; }

SaveFault save_fault(SaveStep step, const char* name, const char* to, std::span<const std::uint8_t> bytes) {
    return hook ? hook(step, name, to, bytes) : SaveFault::None;
}
