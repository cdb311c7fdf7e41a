/*
 * Paints a small two-colour arrow from a character map into window pixels, scaling it by looking
 * up, for each window pixel, the screen pixel and so the map cell beneath.
 */
#include "platform/sdl/cursor.h"

#include <algorithm>

namespace plat::sdl {
namespace {

// 'X' black outline, 'o' white, '.' see-through.
constexpr const char* ARROW[CURSOR_H] = {
    "X.........", "XX........", "XoX.......", "XooX......", "XoooX.....", "XooooX....",
    "XoooooX...", "XooooooX..", "XoooooooX.", "XooooXXXXX", "XooXooX...", "XoX.XooX..",
    "XX..XooX..", "X....XooX.", ".....XooX.", "......XX..",
};

}  // namespace

Box cursor_box(const Box& view, int sx, int sy) {
    // The ends are one past the arrow and get clamped to the screen: at sx = 639 the span 639 to
    // 649 shrinks to one column.
    return screen_span(view, sx, sy, sx + CURSOR_W, sy + CURSOR_H);
}

void draw_cursor(const Box& view, int sx, int sy, const Target& t) {
    Box b = cursor_box(view, sx, sy);
    if (b.empty() || !t.pixels) return;
    const std::uint32_t black = t.layout.pack(0x000000), white = t.layout.pack(0xFFFFFF);
    for (int wy = b.y; wy < b.bottom(); ++wy) {
        int row = window_to_screen(view, b.x, wy).y - sy;
        if (row < 0 || row >= CURSOR_H) continue;
        for (int wx = b.x; wx < b.right(); ++wx) {
            int col = window_to_screen(view, wx, wy).x - sx;
            // Guards the index into ARROW.
            if (col < 0 || col >= CURSOR_W) continue;
            char c = ARROW[row][col];
            if (c == 'X') t.put(wx, wy, black);
            else if (c == 'o') t.put(wx, wy, white);
        }
    }
}

}  // namespace plat::sdl
