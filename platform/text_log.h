// A record of the texts drawn, for the checks of what the screens show: while
// a log is given, outtextxy adds to it every text it draws, with the drawing
// state and the point it was drawn with and the screen around it just after.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw_state.h"
#include "platform/surface.h"

namespace plat {

struct DrawnText {
    std::string text;  // code page 866
    DrawState state;
    int x = 0, y = 0;  // the point outtextxy was given
    Rect ink;          // the box around the pixels it drew (empty: none on the screen)
    // The screen, row by row, in the ink's box grown by one pixel on each side
    // (clipped to the screen), just after the text was drawn.
    Rect around;
    std::vector<std::uint8_t> pixels;
    std::array<std::uint8_t, 16> palette{};  // the hardware colour each index showed then
};

// Starts the record into *log, or stops it (nullptr).
void log_texts(std::vector<DrawnText>* log);

}  // namespace plat
