// The tests' side of the seam of the records' saves (recfiles/safe_save.h):
// a hook that decides the fault of every step, set and taken away by each
// test.
#pragma once

#include <cstdint>
#include <span>

#include "recfiles/safe_save.h"

using SaveHook = SaveFault (*)(SaveStep step, const char* name, const char* to,
                               std::span<const std::uint8_t> bytes);
// nullptr (the start) lets every step run.
void set_save_hook(SaveHook hook);
