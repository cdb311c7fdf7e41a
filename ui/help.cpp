// The help: its Russian text read from qortext.hlp, its English text carried
// in the program, and the window that shows them page by page.
#include <cstring>

#include "state/globals.h"
#include "state/language.h"
#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/textfile.h"
#include "qortext_en.h"
#include "ui/help.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"
#include "ui/windows.h"

namespace {

constexpr Popup HELP{145, 100, 495, 250, 14, 8, 152, 105, 488, 245};

constexpr auto TITLE_RU = cp866::text("Справка");
constexpr const char* TITLE_EN = "Help";

constexpr int HEADINGS = 4, LINES = 67;
constexpr int PAGES = 6;
// First and last line of each page; the first page is the short one.
constexpr int FIRST[PAGES] = {0, 7, 19, 31, 43, 55};
constexpr int LAST[PAGES] = {6, 18, 30, 42, 54, 66};

void show_page(int page) {
    mouse_show(0);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    setfillstyle(SOLID_FILL, 14);
    bar(HELP_AREA_LEFT, HELP_AREA_TOP, HELP_AREA_RIGHT, HELP_AREA_BOTTOM);
    setcolor(8);
    const int top = page == 0 ? 150 : 125;
    for (int l = FIRST[page]; l <= LAST[page]; ++l)
        outtextxy(HELP_AREA_LEFT + 1, top + 10 * (l - FIRST[page]), help_line(l));

    setfillstyle(SOLID_FILL, 4);
    bar(260, 240, 310, 250);
    bar(330, 240, 380, 250);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(1);
    rectangle(260, 239, 310, 250);
    rectangle(330, 239, 380, 250);
    // A label is left out where its button can go no further; the button
    // still answers a click.
    setcolor(15);
    if (page != 0) outtextxy(285, 245, "PgUp");
    if (page != PAGES - 1) outtextxy(355, 245, "PgDn");
}

}  // namespace

// The file is read in text mode. A heading is read 40 characters at a time,
// its line end among them; a help line 41 at a time, of which what stands
// before the line end is kept, at most 40 characters. Lines the file does not
// have stay empty.
void LoadText() {
    dos::TextFile* f = dos::fopen("qortext.hlp", "r");
    // The start-up has checked the file against the sum file; this only keeps
    // a missing one from being read.
    if (f == nullptr) return;
    read_text(f);
    dos::fclose(f);
}

void read_text(dos::TextFile* f) {
    char buf[42];
    for (int i = 0; i < HEADINGS; ++i) dos::fgets(buf, 41, f);
    for (int i = 0; i < LINES; ++i) {
        TEXT[i][0] = 0;
        if (dos::fgets(buf, 42, f) == nullptr) continue;
        std::size_t n = std::strcspn(buf, "\n");
        if (n > 40) n = 40;
        std::memcpy(TEXT[i], buf, n);
        TEXT[i][n] = 0;
    }
}

const char* help_line(int line) { return in_lang<const char*>(TEXT[line], HELP_EN[line]); }

void Help(int again) {
    WaitScope scope(Wait::Help);
    Image saved;
    open_popup(HELP, saved);
    setfillstyle(SOLID_FILL, 3);
    bar(285, 100, 355, 112);
    setcolor(8);
    const char* const title_ru = TITLE_RU;
    outtextxy(320, 105, in_lang(title_ru, TITLE_EN));

    int page = 0;
    for (;;) {
        show_page(page);
        flush_keys();
        mouse_show(1);
        int x = 0, y = 0;
        const int click = wait_input(x, y);
        int command = 0;
        if (click == 0) command = bioskey(0) / 256;
        else if (click == 1 && y >= 239 && y <= 249) {
            if (x >= 261 && x <= 309) command = scan::PGUP;
            else if (x >= 331 && x <= 379) command = scan::PGDN;
        }
        if (command == scan::PGUP && page > 0) --page;
        if (command == scan::PGDN && page < PAGES - 1) ++page;

        if (click == 2) break;
        if (click == 1 && (x < 145 || x > 495 || y < 100 || y > 250)) break;
        if (command == scan::PGUP || command == scan::PGDN) continue;
        if (click == 1) continue;  // elsewhere inside the window
        break;                     // any other key
    }

    close_popup(HELP, saved);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    if (again) continue_wait();
}
