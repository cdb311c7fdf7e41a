#include "state/globals.h"

#include <cstring>

// Their values are set by reset_globals, below.
i16 MOUSE, SHOW, SEE, BEGIN, SND, ERROR;
i16 MN, YN, MBS, YBS, RATING, KOEF, NUMBER;
i16 LEVEL, LEVEL_NEXT, MATCH_ON;
i16 MOVE, FIRSTMOVE, OURK, KOLVO, KMAX, TRUMP, MYSCORE, YOURSCORE;
PackNode* PACK0;
PackNode* PACK;
CardCell MYMOVE[4], YOURMOVE[4], MYCARDS[4], YOURCARDS[4];
PlayerRecord REC[10];
PlayerRecord PLAYER;
char TEXT[70][41];

Image CARD, CARD1, RCARD, XCARD, POINT, BAR, BAR1;
std::array<Image, 4> SUIT;

void reset_globals() {
    MOUSE = SHOW = SEE = BEGIN = ERROR = 0;
    SND = 1;
    MN = YN = MBS = YBS = RATING = NUMBER = 0;
    KOEF = 1;
    LEVEL = LEVEL_NEXT = MATCH_ON = 0;  // the classic computer
    MOVE = FIRSTMOVE = OURK = KOLVO = KMAX = TRUMP = MYSCORE = YOURSCORE = 0;
    PACK0 = PACK = nullptr;
    for (CardCell* cells : {MYMOVE, YOURMOVE, MYCARDS, YOURCARDS})
        for (int i = 0; i < 4; ++i) cells[i] = {0, 0};
    std::memset(REC, 0, sizeof REC);
    std::memset(&PLAYER, 0, sizeof PLAYER);
    std::memset(TEXT, 0, sizeof TEXT);
    for (Image* image : {&CARD, &CARD1, &RCARD, &XCARD, &POINT, &BAR, &BAR1}) *image = Image{};
    for (Image& image : SUIT) image = Image{};
}

namespace {
// Every program that links the globals (the game, its tools, the tests) has
// them at their start values before its main runs.
[[maybe_unused]] const bool AT_START = (reset_globals(), true);
}  // namespace
