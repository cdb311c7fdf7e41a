/*
 * Gives storage to the state the game's modules share; the plain numbers start at 0 except SND and
 * KOEF, which start at 1, and both PACK pointers start null.
 */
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

Image CARD, CARD1, RCARD, XCARD, POINT, BAR, BAR1;
std::array<Image, 4> SUIT;
