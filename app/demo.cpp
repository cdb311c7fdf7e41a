// The graphics test screen (qor --demo): everything the surface can draw, on
// one screen, to look at in the window or as a screenshot.
#include "app/demo.h"

#include <cstdio>
#include <vector>

#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"

namespace {

void heading(int x, int y, const char* text) {
    // Each section leaves its own font, justification and colour behind, so all three are set anew
    // here before the title is drawn.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(14);
    outtextxy(x, y, text);
}

// The 16 palette indices as swatches with their numbers.
void palette_row() {
    heading(8, 6, "PALETTE");
    for (int i = 0; i < 16; ++i) {
        // Swatches 35 pixels wide stand 39 apart; the last starts at 593 and ends at 627, inside
        // the 640 columns.
        int x = 8 + i * 39;
        setfillstyle(SOLID_FILL, i);
        bar(x, 18, x + 34, 40);
        setcolor(15);
        rectangle(x, 18, x + 34, 40);
        char num[4];
        std::snprintf(num, sizeof num, "%d", i);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        // Black on the light colours 7, 10, 11, 14 and 15, white on the rest, so that each number
        // stands out from its swatch.
        setcolor(i == 15 || i == 14 || i == 7 || i == 10 || i == 11 ? 0 : 15);
        outtextxy(x + 17, 29, num);
    }
}

void primitives() {
    heading(8, 50, "BAR RECTANGLE LINE CIRCLE FILLELLIPSE FLOODFILL");
    setfillstyle(SOLID_FILL, 4);
    bar(8, 64, 68, 104);
    setcolor(11);
    rectangle(76, 64, 136, 104);
    rectangle(80, 68, 132, 100);
    setcolor(10);
    for (int k = 0; k <= 6; ++k) line(144, 104, 144 + k * 10, 64);
    for (int k = 0; k <= 3; ++k) line(144, 104, 204, 104 - k * 13);
    setcolor(15);
    circle(240, 84, 20);
    circle(240, 84, 12);
    setcolor(15);
    setfillstyle(SOLID_FILL, 1);
    fillellipse(305, 84, 34, 18);
    // A closed outline with a dividing line, filled half by half.
    setcolor(14);
    setfillstyle(SOLID_FILL, 12);
    fillellipse(385, 84, 34, 20);
    line(351, 84, 419, 84);
    setfillstyle(SOLID_FILL, 5);
    // The fill stops only at colour 14, so the outline and the dividing line must both have it and
    // meet without a gap. The seed at y 80 lies above the line at y 84: the upper half turns 5 and
    // the lower keeps 12.
    floodfill(385, 80, 14);
    // Clipping: shapes across the right edge.
    setfillstyle(SOLID_FILL, 2);
    bar(610, 64, 700, 104);
    setcolor(15);
    circle(630, 84, 18);
}

void fonts() {
    heading(8, 114, "FONTS");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(15);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(8, 126, "8x8 size 1: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcxyz +-*/()%!?");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    outtextxy(8, 137, "size 2: A K Q J 10 -120");

    static constexpr auto triplex = cp866::text("Триплекс 4: Съешь ещё");
    static constexpr auto small = cp866::text(
        "Мелкий 5: Съешь же ещё этих мягких французских булок, да выпей же чаю.");
    static constexpr auto upper = cp866::text("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    static constexpr auto lower = cp866::text("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    static constexpr auto upper1 = cp866::text("АБВГДЕЁЖЗИЙКЛМНОП");
    static constexpr auto upper2 = cp866::text("РСТУФХЦЧШЩЪЫЬЭЮЯ");
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    setcolor(11);
    outtextxy(8, 182, triplex);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    setcolor(15);
    outtextxy(8, 197, small);
    outtextxy(8, 208, upper);
    outtextxy(320, 208, lower);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    setcolor(10);
    outtextxy(8, 234, upper1);
    outtextxy(8, 258, upper2);

    // The title's raised letters: a blue body under a face, as on the title screen.
    static constexpr auto big = cp866::text("Qor");
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    // Three times the width and 7/3 of the height; these ratios apply under USER_CHAR_SIZE.
    setusercharsize(3, 1, 7, 3);
    setcolor(1);
    // Six copies step up and left from (545, 167) to (540, 162); the face follows one step further
    // and must come last to lie on top.
    for (int s = 0; s < 6; ++s) outtextxy(545 - s, 167 - s, big);
    setcolor(15);
    outtextxy(539, 161, big);
}

// XOR puts a block twice (the second put restores), AND masks one block with another.
void blocks() {
    heading(8, 268, "XOR / AND BLOCKS");
    setfillstyle(SOLID_FILL, 15);
    bar(8, 280, 68, 330);
    setfillstyle(SOLID_FILL, 14);
    bar(20, 290, 56, 320);
    std::vector<std::uint8_t> block(imagesize(8, 280, 68, 330));
    getimage(8, 280, 68, 330, block);

    setfillstyle(SOLID_FILL, 3);
    bar(80, 280, 140, 330);
    // The palette indices are combined bit by bit: over 3, the outer 15 gives 12 and the inner 14
    // gives 13.
    putimage(80, 280, block, XOR_PUT);
    setfillstyle(SOLID_FILL, 3);
    bar(150, 280, 210, 330);
    putimage(150, 280, block, XOR_PUT);
    putimage(150, 280, block, XOR_PUT);

    setfillstyle(SOLID_FILL, 13);
    bar(220, 280, 280, 330);
    // 15 AND 13 is 13, so the outer part merges with the bar; 14 AND 13 is 12, so only the inner
    // rectangle shows.
    putimage(220, 280, block, AND_PUT);
    putimage(290, 280, block, COPY_PUT);

    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(15);
    outtextxy(38, 340, "BLOCK");
    outtextxy(110, 340, "XOR");
    outtextxy(180, 340, "XOR x2");
    outtextxy(250, 340, "AND");
    outtextxy(320, 340, "COPY");
    static constexpr auto press = cp866::text("Нажмите любую клавишу");
    setcolor(10);
    outtextxy(500, 320, press);
}

}  // namespace

void run_demo() {
    initgraph(EGA, EGAHI);
    palette_row();
    primitives();
    fonts();
    blocks();

    MouseRegs r;
    // Function 0 resets the mouse driver and answers -1 in ax when there is one; otherwise only a
    // key ends the screen.
    r.ax = 0;
    mouse_driver(r);
    bool mouse = r.ax == -1;
    if (mouse) {
        r = MouseRegs{1};
        mouse_driver(r);
    }
    // Wait for a key or a left click.
    for (;;) {
        // bioskey(1) only looks whether a key is waiting; bioskey(0) takes it, so that it is not
        // left for a later read.
        if (bioskey(1)) {
            bioskey(0);
            break;
        }
        if (mouse) {
            // The answer comes back in the same registers, so function 3 is set afresh for each
            // poll; bit 0 of bx is the left button.
            MouseRegs m{3};
            mouse_driver(m);
            if (m.bx & 1) {
                // The screen stays until the button is up again, so that the click ends here as a
                // whole.
                while (m.bx & 1) {
                    dos::idle();
                    m = MouseRegs{3};
                    mouse_driver(m);
                }
                break;
            }
        }
        dos::idle();
    }
    closegraph();
}
