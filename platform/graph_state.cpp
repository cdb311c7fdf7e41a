// Opening and closing the graphics mode, the palette, the current colours and
// the clearing of the whole screen.
#include "platform/backend.h"
#include "platform/draw_state.h"
#include "platform/graph.h"
#include "platform/surface.h"

namespace {

// Whether the backend's window is open, so that closing twice (restorecrtmode
// and then closegraph) closes it once.
bool video_open = false;

void fill_screen(std::uint8_t colour) {
    plat::Surface& s = plat::screen();
    s.px.fill(colour);
    s.touch_all();
}

void close_video() {
    plat::Surface& s = plat::screen();
    s.graphics = false;
    if (video_open) {
        video_open = false;
        if (plat::backend().video) plat::backend().video->close();
    }
}

// Colours are palette indices; only the low four bits select one.
int index_of(int colour) { return colour & 15; }

}  // namespace

int initgraph(int driver, int mode) {
    if (driver != EGA || mode != EGAHI) return -1;
    plat::Surface& s = plat::screen();
    s.palette = plat::DEFAULT_PALETTE;
    plat::draw_state() = plat::DrawState{};
    fill_screen(0);
    s.graphics = true;
    if (!video_open && plat::backend().video) {
        plat::backend().video->open();
        video_open = true;
    }
    return 0;
}

void restorecrtmode() { close_video(); }

void closegraph() { close_video(); }

void setcolor(int colour) { plat::draw_state().colour = index_of(colour); }

int getcolor() { return plat::draw_state().colour; }

void setbkcolor(int colour) {
    plat::Surface& s = plat::screen();
    s.palette[0] = plat::DEFAULT_PALETTE[static_cast<std::size_t>(index_of(colour))];
    s.touch_all();
}

// An index outside 0..15 is ignored, as the hardware has no such register.
void setpalette(int index, int hw) {
    if (index < 0 || index > 15) return;
    plat::Surface& s = plat::screen();
    s.palette[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(hw & 63);
    s.touch_all();
}

int getpalette(int index) {
    if (index < 0 || index > 15) return -1;
    return plat::screen().palette[static_cast<std::size_t>(index)];
}

// Only the empty and the solid pattern are drawn as such; any other pattern
// fills solid in its colour.
void setfillstyle(int pattern, int colour) {
    plat::DrawState& d = plat::draw_state();
    d.fill_pattern = pattern;
    d.fill_colour = index_of(colour);
}

void clrscr() { fill_screen(7); }

void cleardevice() { fill_screen(0); }
