// The drawing state of the graphics surface: current colour, fill, text style.
#pragma once

namespace plat {

struct DrawState {
    int colour = 15;
    int fill_pattern = 1;
    int fill_colour = 15;
    int font = 0, size = 1;
    int user_mx = 1, user_dx = 1, user_my = 1, user_dy = 1;  // setusercharsize
    int hjust = 0, vjust = 2;                                // left, top
};

DrawState& draw_state();

}  // namespace plat
