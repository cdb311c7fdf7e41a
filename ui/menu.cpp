// The menu: six items, one highlighted, run by their hot keys, by Enter or
// Space on the highlight, or by a click. The windows it runs open over it
// with the argument 0, so they return to the menu instead of waiting again.
// It opens them as the hot keys do, through HOOKS: the change of player and
// the top ten belong to the records' screens, a layer above this one.
#include "state/globals.h"
#include "state/level.h"
#include "display/level_label.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "toolkit/hooks.h"
#include "ui/menu.h"
#include "platform/keys.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"
#include "ui/windows.h"

namespace {

constexpr int length(const char* s) {
    int n = 0;
    while (s[n] != 0) ++n;
    return n;
}
constexpr bool twenty(TextForms p) { return length(p[Lang::Ru]) == 20; }
static_assert(twenty(MENU_HELP.forms()) && twenty(MENU_PLAYER.forms()) &&
              twenty(MENU_SOUND_ON.forms()) && twenty(MENU_SOUND_OFF.forms()) &&
              twenty(MENU_TOPTEN.forms()) && twenty(MENU_EXIT.forms()) &&
              twenty(MENU_LEVEL_CLASSIC.forms()) && twenty(MENU_LEVEL_EXPERT.forms()) &&
              twenty(MENU_NEXT_CLASSIC.forms()) && twenty(MENU_NEXT_EXPERT.forms()));

// XOR: a second put on the same line takes the highlight off again.
void highlight(int k) {
    mouse_show(0);
    putimage(232, menu_bar_y(k), BAR1, XOR_PUT);
}

const char* sound_label() { return SND == 1 ? MENU_SOUND_ON.c_str() : MENU_SOUND_OFF.c_str(); }

const char* label(int k) {
    switch (k) {
        case 0: return MENU_HELP;
        case 1: return MENU_PLAYER;
        case 2: return sound_label();
        case 3: return MENU_TOPTEN;
        case 4: return MENU_EXIT;
        default: return level_label();
    }
}

// Rewrites item k's line in place, highlighted again when it is `item`.
void rewrite_item(int k, int item) {
    setfillstyle(SOLID_FILL, 14);
    bar(232, menu_bar_y(k), 408, menu_bar_y(k) + 13);
    setcolor(8);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    outtextxy(320, menu_item_y(k), label(k));
    // The bar above took the highlight off this line with the old label.
    if (item == k) putimage(232, menu_bar_y(k), BAR1, XOR_PUT);
}

void run_item(int k) {
    switch (k) {
        case 0: HOOKS.help(0); break;
        case 1: HOOKS.new_player(0); break;
        case 2: OFsnd(2); break;
        case 3: HOOKS.top_ten(0); break;
        case 4: HOOKS.exit(0); break;
        default: switch_level(k); break;
    }
}

bool inside(int x, int y, int l, int t, int r, int b) {
    return x >= l && x <= r && y >= t && y <= b;
}

}  // namespace

void OFsnd(int item) {
    mouse_show(0);
    switch_sound();
    rewrite_item(2, item);
    mouse_show(1);
}

const char* level_label() {
    const bool next = MATCH_ON == 1 && LEVEL_NEXT != LEVEL;
    if (LEVEL_NEXT == LEVEL_EXPERT) return next ? MENU_NEXT_EXPERT.c_str() : MENU_LEVEL_EXPERT.c_str();
    return next ? MENU_NEXT_CLASSIC.c_str() : MENU_LEVEL_CLASSIC.c_str();
}

void switch_level(int item) {
    mouse_show(0);
    const i16 before = LEVEL;
    choose_level(LEVEL_NEXT == LEVEL_EXPERT ? LEVEL_CLASSIC : LEVEL_EXPERT);
    rewrite_item(MENU_LEVEL_ITEM, item);
    if (LEVEL != before) OutLevel();
    mouse_show(1);
}

void Menu(int again) {
    WaitScope scope(Wait::Menu);
    Image saved;
    open_popup(MENU, saved);
    int k = 0;
    for (int i = 0; i < MENU_ITEMS; ++i) outtextxy(320, menu_item_y(i), label(i));
    highlight(k);

    bool open = true;
    while (open) {
        mouse_show(1);
        flush_keys();
        int x = 0, y = 0;
        const int click = wait_input(x, y);
        if (click == 0) {
            switch (bioskey(0) / 256) {
                case scan::F1: HOOKS.help(0); break;
                case scan::F2: HOOKS.new_player(0); break;
                case scan::F3: OFsnd(k); break;
                case scan::F4: HOOKS.top_ten(0); break;
                case scan::F10: HOOKS.exit(0); break;
                case scan::UP:
                    highlight(k);
                    k = (k + MENU_ITEMS - 1) % MENU_ITEMS;
                    highlight(k);
                    break;
                case scan::DOWN:
                    highlight(k);
                    k = (k + 1) % MENU_ITEMS;
                    highlight(k);
                    break;
                case scan::ENTER:
                case scan::SPACE: run_item(k); break;
                case scan::ESC: open = false; break;
                default: break;
            }
        } else if (click == 2 || !inside(x, y, MENU.l - 1, MENU.t - 1, MENU.r - 1, MENU.b - 1)) {
            open = false;
        } else if (inside(x, y, 232, menu_bar_y(0), 406, menu_bar_y(0) + 14 * MENU_ITEMS - 2)) {
            highlight(k);
            k = (y - 137) / 14;
            highlight(k);
            run_item(k);
        }
        // Any other left click falls on the box off the items: nothing.
    }

    close_popup(MENU, saved);
    if (again) continue_wait();
}
