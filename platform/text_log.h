// A seam for the checks of what the screens show: while a watcher is set,
// outtextxy calls it after every text it draws, with the drawing state, the
// point it was given and the box around the pixels it drew (empty: none on
// the screen). The game sets none.
#pragma once

#include "platform/draw_state.h"
#include "platform/surface.h"

namespace plat {

using TextWatcher = void (*)(const DrawState& state, int x, int y, const char* text,
                             const Rect& ink);
// Sets the watcher, or removes it (nullptr).
void watch_texts(TextWatcher watcher);

}  // namespace plat
