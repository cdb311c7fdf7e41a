// Every global variable of the game; reset_globals gives their values at
// program start. The game is plain functions over this state: one thread, no
// owner but the program.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using i16 = std::int16_t;

// One card: rank code (0 six ... 8 ace; -1 marks an empty cell) and suit (0..3).
struct CardCell {
    i16 rank;
    i16 suit;
};

// One card of the pack as a node of the singly linked pack list.
struct PackNode {
    std::int8_t rank;
    std::int8_t suit;
    PackNode* next;
};

// A player's record: name (20 characters and a zero), password (10 bytes in
// stored form and a zero), rating, matches finished, matches won.
struct PlayerRecord {
    char name[21];
    char password[11];
    i16 rating;
    i16 games;
    i16 wins;
};
static_assert(sizeof(PlayerRecord) == 38);

// An image block in the saved-block format of the surface; empty until taken
// from the heap, emptied again when released.
using Image = std::vector<std::uint8_t>;

// Switches.
extern i16 MOUSE, SHOW, SEE, BEGIN, SND, ERROR;
// Match and player state.
extern i16 MN, YN, MBS, YBS, RATING, KOEF, NUMBER;
// Deal state.
extern i16 MOVE, FIRSTMOVE, OURK, KOLVO, KMAX, TRUMP, MYSCORE, YOURSCORE;
extern PackNode* PACK0;
extern PackNode* PACK;
extern CardCell MYMOVE[4], YOURMOVE[4], MYCARDS[4], YOURCARDS[4];
// Records.
extern PlayerRecord REC[10];
extern PlayerRecord PLAYER;
// Help lines (67 are used), each up to 40 characters and a zero.
extern char TEXT[70][41];
// The keys of the stored texts, which are scrambled with them as the program
// is compiled; keys below 15 keep every stored text byte above 0.
// (The keys of the names, CODE, and of the keyed sum, CODE2, are the
// records' own: recfiles/sav_format.h, recfiles/sums.h.)
inline constexpr i16 CODE1[15] = {5, 12, 3, 9, 14, 7, 1, 11, 6, 13, 2, 10, 8, 4, 12};
// Images.
extern Image CARD, CARD1, RCARD, XCARD, POINT, BAR, BAR1;
extern std::array<Image, 4> SUIT;

// Sets every global above to its value at program start: the switches off but
// the sound (SND 1), the stake multiplier 1, everything else 0, empty or null.
// The images are emptied; the pack is only forgotten, not released: free it
// first (free_pack). Runs as the program is loaded; tests run it to start from
// the same state.
void reset_globals();
