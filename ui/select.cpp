// The human's choice of cards from his hand: the marker under a card, the
// overlay over each taken card, the hint (H), the hot-key windows over the
// table and the hidden key that shows the computer's hand. The callers judge the pick.
#include "ui/select.h"

#include "state/globals.h"
#include "display/cards.h"
#include "display/table.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "toolkit/hooks.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/waits.h"

namespace {

// The hidden key: Alt + 242 on the numeric keypad.
constexpr int HIDDEN_KEY = keys::ALT_242;

// The marker stands under the middle of its card.
int marker_x(int i) { return hand_x(i) + 15; }

void put_marker(int i) { putimage(marker_x(i), 320, POINT, COPY_PUT); }

void remove_marker(int i) {
    // A window opened meanwhile may have left another fill behind.
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    bar(marker_x(i), 320, marker_x(i) + 30, 330);
}

// Takes card i into the pick with its overlay, or puts it back.
void toggle(int i) {
    if (YOURMOVE[i].rank == -1) {
        putimage(hand_x(i), YOUR_ROW, RCARD, AND_PUT);
        YOURMOVE[i] = YOURCARDS[i];
    } else {
        OutCard(static_cast<i16>(hand_x(i)), YOUR_ROW, YOURCARDS[i].suit, YOURCARDS[i].rank);
        YOURMOVE[i].rank = -1;
    }
}

// The hint: the pick becomes the cards the expert would play, taken as
// Space takes them, so the player sees them marked and may confirm them or
// change them; nothing is laid until he confirms.
void take_hint() {
    const unsigned cells = HOOKS.hint ? HOOKS.hint() : 0;
    if (cells == 0) return;
    mouse_show(0);
    for (int k = 0; k < KMAX; ++k)
        if (((cells >> k) & 1u) != (YOURMOVE[k].rank != -1 ? 1u : 0u)) toggle(k);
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
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    mouse_show(1);

    for (;;) {
        mouse_show(1);
        int x = 0, y = 0;
        const int click = wait_input(x, y);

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
        if (scan == scan::ESC || click == 2) HOOKS.menu(0);
        if (scan == scan::F1) HOOKS.help(0);
        if (scan == scan::F2) HOOKS.new_player(0);
        if (scan == scan::F3) HOOKS.sound(0);
        if (scan == scan::F4) HOOKS.top_ten(0);
        if (scan == scan::F10) HOOKS.exit(0);
        // With one possible pick there is nothing to hint at.
        if (scan == scan::H && OURK != 0 && KMAX != 1) take_hint();
        if (scan == scan::LEFT || scan == scan::RIGHT) {
            mouse_show(0);
            remove_marker(i);
            i = scan == scan::LEFT ? (i + KMAX - 1) % KMAX : (i + 1) % KMAX;
            put_marker(i);
        }

        // Only one pick is possible, the whole hand: the first Space, Enter
        // or left click makes it.
        if ((OURK == 0 || KMAX == 1) && (scan == scan::SPACE || scan == scan::ENTER || click == 1)) {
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
            scan = scan::SPACE;
        }

        if (scan == scan::SPACE) {
            mouse_show(0);
            toggle(i);
        }

        if (click == 1 && y < 249) scan = scan::ENTER;
        if (scan == scan::ENTER && anything_taken()) break;
    }

    mouse_show(0);
    remove_marker(i);
}
