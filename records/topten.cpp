// The top ten: the players of REC with the signed-in player placed among them
// by his running rating, as they would stand if the records were written
// now. It only shows: REC, PLAYER and RATING stay as they are, unless the
// level was changed before the match's first cards (the record then moves
// to the other table, as the first deal would move it).
#include <cstdio>

#include "state/globals.h"
#include "state/texts.h"
#include "records/topten.h"
#include "state/level.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "records/ranking.h"
#include "records/records_file.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

namespace {

void draw_row(int r, const PlayerRecord& rec, bool player) {
    const int y = 137 + 10 * r;
    char s[48];
    // A player just signed in has no finished match, but is shown all the same.
    if (!player && rec.games == 0) {
        std::snprintf(s, sizeof s, "%2d       -                   -    ", r + 1);
        outtextxy(330, y, s);
        return;
    }
    if (player) setcolor(4);
    std::snprintf(s, sizeof s, "%2d", r + 1);
    outtextxy(200, y, s);
    std::snprintf(s, sizeof s, "%-20.20s", rec.name);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(230, y, s);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    std::snprintf(s, sizeof s, "%d", rec.rating);
    outtextxy(430, y, s);
    setcolor(8);
}

}  // namespace

void TopTen(int again) {
    WaitScope scope(Wait::TopTen);
    Image saved;
    take_buffer(TOPTEN, saved);
    mouse_show(0);
    // The table of the level being played: one chosen in the menu before
    // the match's first cards takes the player's record along at once.
    follow_level();
    const char* heading =
        table_in_rec() == LEVEL_EXPERT ? TOPTEN_TITLE_EXPERT.c_str() : TOPTEN_TITLE_CLASSIC.c_str();
    // The player's row, by his running rating; the last row when he ranks
    // below all ten.
    const int q = record_place(RATING, PLAYER.games, PLAYER.wins);
    PlayerRecord rows[10];
    for (int r = 0; r < 10; ++r) rows[r] = r < q ? REC[r] : r == q ? PLAYER : REC[r - 1];
    rows[q].rating = RATING;

    open_box(TOPTEN, saved);
    outtextxy(320, 121, heading);
    for (int r = 0; r < 10; ++r) draw_row(r, rows[r], r == q);
    wait_message();
    close_popup(TOPTEN, saved);
    if (again) continue_wait();
}
