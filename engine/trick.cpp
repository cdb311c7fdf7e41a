// Collecting a decided trick: the taker's points and the next lead settled
// by the rules, the take label, the table cleared and the trick thrown face
// down onto the taker's pile.
#include "engine/trick.h"

#include <cstdio>

#include "display/table.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/tone.h"
#include "rules/play.h"
#include "rules/table.h"
#include "state/globals.h"
#include "state/texts.h"
#include "state/trace.h"
#include "toolkit/wait.h"

namespace {

// Where each taker's label, pile and badge lie.
struct Pile {
    int side;
    int label_y;
    int back_y0, back_yspan;  // backs at y = back_y0 + rand() % back_yspan
    int badge_y;              // badge centre; the score sits one pixel lower
};

constexpr Pile HUMAN_PILE{0, 224, 210, 70, 273};
constexpr Pile COMPUTER_PILE{1, 104, 6, 64, 63};

void collect(const Pile& pile, const i16& score, const char* label) {
    TableRef t = game_table();
    const i16 points = take_trick(t, pile.side);
    trace_trick(pile.side, points);

    setcolor(14);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    outtextxy(304, pile.label_y, label);
    getch();

    setcolor(TABLE_COLOUR);
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    bar(195, 113, 530, 209);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);  // a window opened from the wait may have changed it
    outtextxy(304, pile.label_y, label);

    // One back per card of the trick, both sides'; y is drawn before x.
    for (int i = 0; i < 2 * (KMAX - OURK); ++i) {
        int y = pile.back_y0 + dos::rand() % pile.back_yspan;
        int x = 10 + dos::rand() % 120;
        putimage(x, y, CARD1, COPY_PUT);
    }

    setfillstyle(SOLID_FILL, 12);
    fillellipse(99, pile.badge_y, 16, 10);  // outlined in the current colour, the table's
    char text[8];
    std::snprintf(text, sizeof text, "%d", score);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(1);
    outtextxy(100, pile.badge_y + 1, text);
}

}  // namespace

void YourWin() { collect(HUMAN_PILE, YOURSCORE, in_lang(T7, T7_EN)); }

void MyWin() { collect(COMPUTER_PILE, MYSCORE, in_lang(T8, T8_EN)); }

void settle_trick(int taker) {
    if (taker == 0) {
        take_tone(600);
        YourWin();
    } else {
        take_tone(100);
        MyWin();
    }
}

void take_tone(unsigned hz) {
    if (SND == 0) return;
    play_tone(hz, 100, 20);
}
