// The sign-in screen: a returning player chooses his row in the table of the
// ten best and gives his password, a new player gives a name and a password;
// then the empty table on which the deals are played.
#include "records/signin.h"
#include "records/records_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "state/globals.h"
#include "state/texts.h"
#include "state/trace.h"
#include "display/scoreboard.h"
#include "display/table.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "records/input_str.h"
#include "records/password.h"
#include "records/ranking.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"
#include "ui/windows.h"

namespace {

// Rows 0..9 are the places of REC; row 10 is the gap above "Новый игрок".
constexpr int GAP_ROW = 10, NEW_ROW = SIGNIN_NEW_ROW;
constexpr int BLINK_MS = 100;

bool place_empty(int place) { return REC[place].games == 0; }

// BAR put with XOR marks a row; put again it removes the mark. Over the box's
// colour 0 it shows colour 9, red while the screen is up, and it turns the
// text of colour 7 into colour 14.
void mark_row(int row) { putimage(110, signin_row_y(row) - 5, BAR, XOR_PUT); }

void out_place(int i) {
    const int y = signin_row_y(i);
    char s[64];
    if (place_empty(i)) {
        std::snprintf(s, sizeof s, "%2d        -               -       -       -   ", i + 1);
        outtextxy(320, y, s);
        return;
    }
    std::snprintf(s, sizeof s, "%2d", i + 1);
    outtextxy(143, y, s);
    std::snprintf(s, sizeof s, "%-20.20s", REC[i].name);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(162, y, s);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    std::snprintf(s, sizeof s, "%d", REC[i].games);
    outtextxy(345, y, s);
    std::snprintf(s, sizeof s, "%d", REC[i].wins);
    outtextxy(409, y, s);
    std::snprintf(s, sizeof s, "%d", REC[i].rating);
    outtextxy(475, y, s);
}

void out_sign_in() {
    // The title is stored scrambled; only a private copy is made readable.
    const std::string title = readable_text(in_lang(TITLE_SIGNIN, TITLE_SIGNIN_EN));

    clrscr();
    setbkcolor(1);
    setcolor(4);
    setfillstyle(SOLID_FILL, 2);
    bar(180, 10, 459, 48);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    outtextxy(320, 26, title.c_str());
    rectangle(0, 0, 639, 349);
    rectangle(180, 10, 459, 48);
    setfillstyle(SOLID_FILL, 0);
    bar(100, 58, 540, 278);
    rectangle(100, 58, 540, 278);

    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    setcolor(7);
    outtextxy(320, 76, SIGNIN_HEADER);
    for (int i = 0; i < 10; ++i) out_place(i);
    outtextxy(320, signin_row_y(NEW_ROW), SIGNIN_NEW_PLAYER);
}

// Waits for one key or one click with "Кто Вы ?" blinking white and red.
// Returns the key's scan code, or 0 with the click in `click`, x and y.
int next_input(int& click, int& x, int& y) {
    click = wait_input_blinking(x, y, BLINK_MS, [](bool on) {
        setcolor(on ? 15 : 4);
        outtextxy(320, 312, SIGNIN_PROMPT);
    });
    return click == 0 ? bioskey(0) / 256 : 0;
}

// The choice of a row; `row` holds the marked row. Returns when a filled
// place or "Новый игрок" has been chosen, with the mark on it.
void choose_row(int& row) {
    WaitScope scope(Wait::SignInChoose);
    for (;;) {
        flush_keys();
        mouse_show(1);
        int click = 0, x = 0, y = 0;
        const int scan = next_input(click, x, y);

        if (scan == scan::ESC || scan == scan::F10 || click == 2) {
            ExON(0);  // staying: the query has put the screen back
            continue;
        }
        if (scan == scan::UP || scan == scan::DOWN) {
            mouse_show(0);
            mark_row(row);
            if (scan == scan::UP) {
                row = row == 0 ? NEW_ROW : row - 1;
                if (row == GAP_ROW) row = GAP_ROW - 1;
            } else {
                row = row == NEW_ROW ? 0 : row + 1;
                if (row == GAP_ROW) row = NEW_ROW;
            }
            mark_row(row);
            continue;
        }

        bool chosen = false;
        if (click == 1 && x >= 110 && x <= 528 && y >= 98 && y <= 264) {
            // A click chooses at once; one on the gap counts as "Новый игрок".
            mouse_show(0);
            mark_row(row);
            row = (y - 97) / 14;
            if (row == GAP_ROW) row = NEW_ROW;
            mark_row(row);
            chosen = true;
        } else if (scan == scan::ENTER) {
            chosen = row == NEW_ROW || !place_empty(row);
        }
        if (!chosen) continue;

        setcolor(7);
        outtextxy(320, 312, SIGNIN_PROMPT);  // the prompt goes while a field is open
        // An empty place, reached only by a click, keeps the mark and no more.
        if (row == NEW_ROW || !place_empty(row)) return;
    }
}

void out_field(int left, int right, int label_x, const char* label) {
    setfillstyle(SOLID_FILL, 0);
    bar(left, 304, right, 324);
    setcolor(4);
    rectangle(left, 304, right, 324);
    outtextxy(label_x, 290, label);
}

// A new player's name and password; false when he cancels.
bool sign_in_new() {
    out_field(125, 306, 214, SIGNIN_ASK_NAME);
    const std::string name = InputStr(18, 23, 20);
    if (name.empty()) return false;
    std::memcpy(PLAYER.name, name.data(), 20);
    PLAYER.name[20] = 0;

    out_field(382, 480, 430, SIGNIN_ASK_NEW_PASSWORD);
    {
        WipedChars<PASSWORD_FIELD> typed;
        if (!input_password(50, 23, typed.chars)) return false;
        store_password(PLAYER.name, typed.chars, PLAYER.password);
    }
    PLAYER.password[10] = 0;
    // The record's rating is booked from RATING at the end of the first match.
    PLAYER.rating = 0;
    PLAYER.games = PLAYER.wins = 0;
    RATING = 0;
    MBS = YBS = 0;
    trace_signin(true, -1);

    setcolor(4);
    outtextxy(430, 333, SIGNIN_REMEMBER);
    getch();
    return true;
}

// A returning player on place r; false on a wrong or cancelled password.
bool sign_in_returning(int r) {
    out_field(270, 368, 320, SIGNIN_ASK_PASSWORD);
    char stored[sizeof PLAYER.password] = {};
    {
        WipedChars<PASSWORD_FIELD> typed;
        if (!input_password(36, 23, typed.chars)) return false;
        store_password(REC[r].name, typed.chars, stored);
    }
    if (std::strcmp(stored, REC[r].password) != 0) return false;

    // The matches won since sign-in go on counting only for the player whose
    // record was filed last.
    if (NUMBER != r) MBS = YBS = 0;
    PLAYER = REC[r];
    RATING = PLAYER.rating;
    trace_signin(false, r);

    // The record stays out of the table until it is filed again at the end of
    // a match.
    lift_record(r);
    return true;
}

}  // namespace

void INPUT() {
    plat::title_for_player(nullptr);  // nobody plays while the sign-in is up
    // The table of the computer the next match is played against.
    show_table_of(LEVEL_NEXT);
    mouse_show(0);
    out_sign_in();
    int row = NEW_ROW;
    setpalette(9, 4);
    mark_row(row);
    set_position(320, 160);
    mouse_window(9, 9, 630, 280);  // the cursor stays above the fields
    mouse_show(1);

    for (;;) {
        choose_row(row);
        if (row == NEW_ROW ? sign_in_new() : sign_in_returning(row)) break;
        // Cancelled or wrong: the band of the prompt and fields is cleared
        // and the choice goes on from the same row.
        setfillstyle(SOLID_FILL, 7);
        bar(100, 280, 540, 330);
    }

    player_signed_in_now();
    mark_row(row);
    setbkcolor(0);
    setpalette(9, 16);
    mouse_window(9, 9, 630, 340);
    plat::title_for_player(PLAYER.name);
}

void Begin1() {
    INPUT();
    // Every sign-in starts a fresh match: a match dropped by the change of
    // player must not hand its penalty points and its stake to the next one.
    MN = YN = 0;
    KOEF = 1;

    setcolor(14);
    rectangle(0, 0, 639, 349);
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    floodfill(2, 2, 14);
    setcolor(3);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    outtextxy(572, 239, in_lang(T4, T4_EN));
    setcolor(14);
    outtextxy(574, 274, in_lang(T9, T9_EN));
    OutRating();
}
