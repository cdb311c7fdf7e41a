// The tests' side of the seam of the drawn texts (platform/text_log.h): a
// watcher that sees every text outtextxy draws, set and taken away by each
// test.
#pragma once

#include "platform/text_log.h"

namespace plat {

using TextWatcher = void (*)(const DrawState& state, int x, int y, const char* text,
                             const Rect& ink);
// Sets the watcher, or removes it (nullptr).
void watch_texts(TextWatcher watcher);

}  // namespace plat
