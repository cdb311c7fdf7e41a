// A seam for the checks of what the screens show: outtextxy calls text_drawn
// after every text it draws, with the drawing state, the point it was given
// and the box around the pixels it drew (empty: none on the screen). The
// program's own definition does nothing; a test program that watches the
// texts links one of its own in its place (tests/support/text_seam.h).
#pragma once

#include "platform/draw_state.h"
#include "platform/surface.h"

namespace plat {

void text_drawn(const DrawState& state, int x, int y, const char* text, const Rect& ink);

}  // namespace plat
