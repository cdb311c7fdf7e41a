// The score board: matches won and penalty points in two split ovals (the
// computer's half on top, as its hand is), and the rating on the right.
#include "display/scoreboard.h"

#include <cstdio>

#include "state/globals.h"
#include "display/table.h"
#include "platform/graph.h"

namespace {

void draw_number(int x, int y, i16 value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    outtextxy(x, y, text);
}

// An oval of `lower` outlined in colour 1, split by a line, its upper half
// filled with `upper`; the computer's number above, the human's below.
void draw_oval(int cx, int lower, int upper, int ink, i16 mine, i16 yours) {
    setcolor(1);
    setfillstyle(SOLID_FILL, lower);
    fillellipse(cx, 172, 40, 28);
    line(cx - 40, 172, cx + 40, 172);
    setfillstyle(SOLID_FILL, upper);
    floodfill(cx, 170, 1);
    setcolor(ink);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    draw_number(cx, 162, mine);
    draw_number(cx, 186, yours);
}

}  // namespace

void OutBaseScore() { draw_oval(50, 4, 5, 15, MBS, YBS); }

void OutNN() { draw_oval(140, 12, 13, 0, MN, YN); }

void OutRating() {
    setcolor(TABLE_COLOUR);
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    bar(546, 285, 602, 295);
    setcolor(14);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    draw_number(574, 290, RATING);
}
