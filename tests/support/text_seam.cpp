/*
 * Passes each drawn text to one replaceable watcher, and drops it without one.
 */
#include "tests/support/text_seam.h"

namespace {
plat::TextWatcher watcher = nullptr;
}  // namespace

void plat::watch_texts(TextWatcher w) { watcher = w; }

void plat::text_drawn(const DrawState& state, int x, int y, const char* text, const Rect& ink) {
    if (watcher) watcher(state, x, y, text, ink);
}
