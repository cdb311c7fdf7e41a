// The title screen: it sets the colours the whole game uses, shows the pack
// scattered under the raised title, waits for the user and leaves behind the
// two highlight bars that later screens XOR over their chosen lines.
#include "title/title.h"

#include "state/globals.h"
#include "state/texts.h"
#include "display/cards.h"
#include "display/table.h"
#include "rules/pack.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/waits.h"
#include "ui/windows.h"

namespace {

void capture(Image& img, int right, int bottom) {
    img.assign(imagesize(0, 0, right, bottom), 0);
    getimage(0, 0, right, bottom, img);
}

// Every card of a fresh shuffle face up, each over those before it.
void scatter_pack() {
    Tasov();
    for (PACK = PACK0; PACK != nullptr; PACK = PACK->next) {
        // y is drawn first: the order of the draws fixes the picture for a seed.
        auto y = static_cast<i16>(60 + dos::rand() % 165);
        auto x = static_cast<i16>(110 + dos::rand() % 360);
        OutCard(x, y, PACK->suit, PACK->rank);
    }
}

// The title in raised letters: a blue body made of copies stepping up and to
// the left, with the face on its upper left end; two rings to the upper right.
// The rings are the two dots that make the Russian title's last letter "ё";
// the English title has no such letter, and no rings.
void raised_title(const char* title) {
    const bool rings = LANG == Lang::Ru;
    setcolor(1);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(3, 1, 7, 3);
    for (int s = 0; s <= 5; ++s) {
        outtextxy(325 - s, 160 - s, title);
        outtextxy(325 - s, 161 - s, title);
        outtextxy(320 - s, 160 - s, title);
        outtextxy(320 - s, 161 - s, title);
        if (!rings) continue;
        circle(510 - s, 150 - s, 6);
        circle(510 - s, 151 - s, 6);
        circle(490 - s, 150 - s, 6);
        circle(490 - s, 151 - s, 6);
    }
    setcolor(8);
    for (int s = 0; s <= 5; ++s) outtextxy(320 - s, 155, title);
    if (!rings) return;
    setfillstyle(SOLID_FILL, 8);
    fillellipse(485, 145, 6, 4);
    fillellipse(505, 145, 6, 4);
}

// Waits for a key or a click of either button. Esc and F10 ask whether to
// leave, as a right click does inside MouseScan(3); anything else goes on.
void wait_for_user() {
    WaitScope scope(Wait::Title);
    mouse_show(1);
    // Keys typed while the screen was being drawn do not count.
    flush_keys();
    wait_input_scan(3);
    if (bioskey(1)) {
        int scan = bioskey(0) / 256;
        if (scan == scan::ESC || scan == scan::F10) ExON(2);
    }
    mouse_show(0);
}

}  // namespace

void Intro() {
    const std::string title = readable_text(in_lang(INTRO_TITLE, INTRO_TITLE_EN));
    const std::string top = readable_text(in_lang(INTRO_TOP, INTRO_TOP_EN));
    const std::string bottom = readable_text(in_lang(INTRO_BOTTOM, INTRO_BOTTOM_EN));

    setpalette(8, 9);   // bright blue: the face of the title
    setpalette(9, 16);  // dark green: the table from here on
    setpalette(7, 18);  // bright green
    // The screen holds only the blank background and the chosen-card overlay
    // that the start-up put at (0, 3): the flood turns it the table colour up
    // to the overlay's pixels of colour 8.
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    floodfill(0, 0, 8);
    capture(BAR, 419, 13);

    setcolor(3);
    rectangle(0, 0, 639, 349);
    setcolor(14);
    rectangle(1, 1, 638, 348);

    scatter_pack();
    raised_title(title.c_str());

    setcolor(7);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(1, 2, 1, 2);
    outtextxy(320, 310, bottom.c_str());
    outtextxy(320, 30, top.c_str());

    wait_for_user();

    // A plain block of colour 7 for the menus' highlight.
    clrscr();
    capture(BAR1, 175, 13);
    setpalette(8, 0);
}
