#include "app/globals.h"

i16 MOUSE = 0, SHOW = 0, SEE = 0, BEGIN = 0, SND = 1, ERROR = 0;
i16 MN = 0, YN = 0, MBS = 0, YBS = 0, RATING = 0, KOEF = 1, NUMBER = 0;
i16 MOVE = 0, FIRSTMOVE = 0, OURK = 0, KOLVO = 0, KMAX = 0, TRUMP = 0, MYSCORE = 0,
    YOURSCORE = 0;
PackNode* PACK0 = nullptr;
PackNode* PACK = nullptr;
CardCell MYMOVE[4] = {}, YOURMOVE[4] = {}, MYCARDS[4] = {}, YOURCARDS[4] = {};
PlayerRecord REC[10] = {};
PlayerRecord PLAYER = {};
char TEXT[70][41] = {};

// Keys below 17 keep every scrambled name and password byte within 32..255.
const i16 CODE[15] = {3, 11, 7, 14, 2, 9, 16, 5, 12, 1, 15, 6, 10, 4, 13};
const i16 CODE2[20] = {1907, -311, 4127, 733, -2291, 59,   3313, -977, 181,  2719,
                       -53,  1451, 617,  -3761, 29, 4093, -1213, 877, 2347, -409};

Image CARD, CARD1, RCARD, XCARD, POINT, BAR, BAR1;
std::array<Image, 4> SUIT;
