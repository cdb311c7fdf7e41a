// The human's choice of cards from his hand: the marker under a card, the
// overlay over each taken card, the hot-key windows over the table and the
// hidden key that shows the computer's hand. The callers judge the pick.
#include "ui/select.h"

#include "app/globals.h"
#include "display/cards.h"
#include "display/table.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/waits.h"

namespace {

// Alt + 242 on the numeric keypad: scan code 0, character 0xF2.
constexpr int HIDDEN_KEY = 0x00F2;

constexpr int ESC = 1, F1 = 59, F2 = 60, F3 = 61, F4 = 62, F10 = 68;
constexpr int LEFT = 75, RIGHT = 77, SPACE = 57, ENTER = 28;

int card_x(int i) { return 260 + 61 * i; }
int marker_x(int i) { return 275 + 61 * i; }

void put_marker(int i) { putimage(marker_x(i), 320, POINT, COPY_PUT); }

void remove_marker(int i) {
    // A window opened meanwhile may have left another fill behind.
    setfillstyle(SOLID_FILL, 9);
    bar(marker_x(i), 320, marker_x(i) + 30, 330);
}

bool anything_taken() {
    for (const CardCell& c : YOURMOVE)
        if (c.rank != -1) return true;
    return false;
}

}  // namespace

void YouInput() {
    WaitScope scope(Wait::Select);
    // Only here: keys typed ahead during the selection are handled one by one.
    flush_keys();
    for (CardCell& c : YOURMOVE) c.rank = -1;
    int i = 0;
    put_marker(i);
    setfillstyle(SOLID_FILL, 9);
    settextstyle(DEFAULT_FONT, 0, 1);
    mouse_show(1);

    for (;;) {
        mouse_show(1);
        int left = 0, right = 0, x = 0, y = 0, click = 0;
        for (;;) {
            if (bioskey(1)) break;
            click = mouse_position(left, right, x, y);
            if (click != 0) break;
            dos::idle();
        }

        int scan = 0;  // a mouse input counts as scan code 0
        if (click == 0) {
            int code = bioskey(0);
            if (code == HIDDEN_KEY) {
                SEE = static_cast<i16>((SEE + 1) % 2);
                OutMy();
            }
            scan = code / 256;
        }

        // Each test is made even when an earlier one has acted.
        if (scan == ESC || click == 2) HOOKS.menu(0);
        if (scan == F1) HOOKS.help(0);
        if (scan == F2) HOOKS.new_player(0);
        if (scan == F3) HOOKS.sound(0);
        if (scan == F4) HOOKS.top_ten(0);
        if (scan == F10) HOOKS.exit(0);
        if (scan == LEFT || scan == RIGHT) {
            mouse_show(0);
            remove_marker(i);
            i = scan == LEFT ? (i + KMAX - 1) % KMAX : (i + 1) % KMAX;
            put_marker(i);
        }

        // Only one pick is possible, the whole hand: the first Space, Enter
        // or left click makes it.
        if ((OURK == 0 || KMAX == 1) && (scan == SPACE || scan == ENTER || click == 1)) {
            for (int k = 0; k < KMAX; ++k) YOURMOVE[k] = YOURCARDS[k];
            break;
        }

        if (click == 1 && x >= 260 && x <= 501 && y >= 250 && y <= 312) {
            int n = (x - 259) / 61;
            if (n > KMAX - 1) continue;
            mouse_show(0);
            remove_marker(i);
            i = n;
            put_marker(i);
            mouse_show(1);
            scan = SPACE;
        }

        if (scan == SPACE) {
            mouse_show(0);
            if (YOURMOVE[i].rank == -1) {
                putimage(card_x(i), 250, RCARD, AND_PUT);
                YOURMOVE[i] = YOURCARDS[i];
            } else {
                OutCard(static_cast<i16>(card_x(i)), 250, YOURCARDS[i].suit, YOURCARDS[i].rank);
                YOURMOVE[i].rank = -1;
            }
        }

        if (click == 1 && y < 249) scan = ENTER;
        if (scan == ENTER && anything_taken()) break;
    }

    mouse_show(0);
    remove_marker(i);
}
