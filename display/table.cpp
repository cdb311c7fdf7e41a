// The play table: the two hands, the two rows of the current trick and the
// pack, each redrawn from the game state. Bare areas are cleared to the table
// colour.
#include "display/table.h"

#include "state/globals.h"
#include "state/texts.h"
#include "display/cards.h"
#include "platform/graph.h"
#include "platform/tone.h"

namespace {

void clear_area(int left, int top, int right, int bottom) {
    setcolor(TABLE_COLOUR);
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    bar(left, top, right, bottom);
}

}  // namespace

void OutYour() {
    int i = 0;
    for (; i < 4 && YOURCARDS[i].rank != -1; ++i)
        OutCard(static_cast<i16>(hand_x(i)), YOUR_ROW, YOURCARDS[i].suit, YOURCARDS[i].rank);
    for (; i < 4; ++i) clear_area(hand_x(i), YOUR_ROW, hand_x(i) + CARD_W - 1, YOUR_ROW + CARD_H - 1);
}

void OutMy() {
    int i = 0;
    for (; i < 4 && MYCARDS[i].rank >= 0; ++i) {
        if (SEE == 1)
            OutCard(static_cast<i16>(hand_x(i)), MY_ROW, MYCARDS[i].suit, MYCARDS[i].rank);
        else
            putimage(hand_x(i), MY_ROW, CARD1, COPY_PUT);
    }
    for (; i < 4; ++i) clear_area(hand_x(i), MY_ROW, hand_x(i) + CARD_W - 1, MY_ROW + CARD_H - 1);
}

// Empty cells of the trick rows are left alone: the trick area is cleared
// as a whole when the trick is taken.
void OutMyMove() {
    for (int i = 0; i < 4 && MYMOVE[i].rank >= 0; ++i)
        OutCard(static_cast<i16>(215 + 85 * i), 113, MYMOVE[i].suit, MYMOVE[i].rank);
}

void OutYourMove() {
    for (int i = 0; i < 4 && YOURMOVE[i].rank >= 0; ++i)
        OutCard(static_cast<i16>(195 + 85 * i), 145, YOURMOVE[i].suit, YOURMOVE[i].rank);
}

// The pack is a diagonal pile of backs; with K cards left its top card stands
// at (533 + K, 92 - 2K), so it shrinks along the line on which it was built.
void OutPack() {
    const int k = KOLVO;
    if (k == 36) {
        for (int n = 36; n >= 1; --n) {
            putimage(570 - n, 18 + 2 * n, CARD1, COPY_PUT);
            if (SND != 0) {  // a click rising from 120 to 295 Hz
                play_tone(static_cast<unsigned>(300 - 5 * n), 10, 2);
            }
        }
    }
    if (k > 0) {
        // What lies above and to the right of the new top card goes.
        clear_area(534, 18, 630, 92 - 2 * k);
        clear_area(594 + k, 18, 630, 154);
        putimage(533 + k, 92 - 2 * k, CARD1, COPY_PUT);
    } else {
        clear_area(534, 74, 630, 154);  // the last of the pile
    }
}

void turn_label(int side, int colour) {
    setcolor(colour);
    settextstyle(SMALL_FONT, 0, 5);
    outtextxy(218, side == 0 ? 324 : 24, side == 0 ? in_lang(T5, T5_EN) : in_lang(T6, T6_EN));
}
