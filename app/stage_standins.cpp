// Stand-ins for what the game does not have yet: the title screen, the
// sign-in screen, the records file and the end-of-match dialog. Each keeps
// the state the rest of the game relies on as the real one will (the
// palette of play, a signed-in player, the empty table), and each goes when
// the real one arrives.
#include <cstring>

#include "app/globals.h"
#include "app/texts.h"
#include "app/trace.h"
#include "display/scoreboard.h"
#include "display/title.h"
#include "engine/continue.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "records/records_file.h"
#include "records/signin.h"

void Intro() {
    // The palette as the title screen leaves it (9 the table's dark green,
    // 7 bright green, 8 black) and its two highlight bars: BAR of colour 9,
    // BAR1 of colour 7.
    setpalette(8, 9);
    setpalette(9, 16);
    setpalette(7, 18);
    setfillstyle(1, 9);
    floodfill(0, 0, 8);
    BAR.assign(imagesize(0, 0, 419, 13), 0);
    getimage(0, 0, 419, 13, BAR);
    clrscr();
    BAR1.assign(imagesize(0, 0, 175, 13), 0);
    getimage(0, 0, 175, 13, BAR1);
    setpalette(8, 0);
}

void Begin1() {
    static constexpr auto name = cp866::text("Игрок               ");
    std::memset(&PLAYER, 0, sizeof PLAYER);
    std::memcpy(PLAYER.name, name.s, 20);
    std::memset(PLAYER.password, ' ', 10);
    RATING = 0;
    MBS = YBS = 0;
    trace_signin(true, -1);

    cleardevice();
    setcolor(14);
    rectangle(0, 0, 639, 349);
    setfillstyle(1, 9);
    floodfill(2, 2, 14);
    setcolor(3);
    settextstyle(2, 0, 5);
    outtextxy(572, 239, T4);
    setcolor(14);
    outtextxy(574, 274, T9);
    OutRating();
}

void InputF() {}

int OutputF() {
    trace_records(false);
    return 0;
}

int Continue() {
    trace_continue(true);
    return 1;
}
