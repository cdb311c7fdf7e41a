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

// Switches (0 off, 1 on).
extern i16 MOUSE;  // a mouse driver answered at start-up
extern i16 SHOW;   // the mouse cursor is shown
extern i16 SEE;    // the computer's hand is shown face up
extern i16 BEGIN;  // the start-up has run
extern i16 SND;    // tones sound (1 at start)
extern i16 ERROR;  // the program is ending on a file error
// Match and player state.
extern i16 MN, YN;    // penalty points of the computer and of the human; 12 ends the match
extern i16 MBS, YBS;  // matches won by the computer and by the human since sign-in
extern i16 RATING;    // the signed-in player's running rating
extern i16 KOEF;      // the stake multiplier of the next decided deal's penalty points (1 at start)
extern i16 NUMBER;    // the place in REC at which OutputF last filed PLAYER
// The opponent's level (state/level.h): LEVEL the one the match on the table
// is played at, LEVEL_NEXT the one the player chose, which the next match
// takes; MATCH_ON is 1 from the first cards dealt in a match to its end, while
// a change of level must wait for the next match.
extern i16 LEVEL, LEVEL_NEXT, MATCH_ON;
// Deal state.
extern i16 MOVE;       // who leads the trick: 0 the human, 1 the computer
extern i16 FIRSTMOVE;  // who leads the next deal: 0 the human, 1 the computer
extern i16 OURK;       // cards in each hand
extern i16 KOLVO;      // cards left in the pack
extern i16 KMAX;       // the hand size when the trick began
extern i16 TRUMP;      // the trump suit, 0..3
extern i16 MYSCORE, YOURSCORE;  // card points of this deal, -1 while the side has taken no trick
extern PackNode* PACK0;  // the head of the list of all 36 cards
extern PackNode* PACK;   // the dealing cursor: the next card to deal
extern CardCell MYCARDS[4], YOURCARDS[4];  // the computer's hand and the human's, filled cells first
extern CardCell MYMOVE[4], YOURMOVE[4];    // the cards each side laid in this trick; cell i pairs with cell i
// Records.
extern PlayerRecord REC[10];  // the ten best, in order
extern PlayerRecord PLAYER;   // the signed-in player
// Help lines (67 are used), each up to 40 characters and a zero.
extern char TEXT[70][41];
// The keys of the stored texts, which are scrambled with them as the program
// is compiled; keys below 15 keep every stored text byte above 0.
// (The keys of the names, CODE, and of the keyed sum, CODE2, are the
// records' own: recfiles/sav_format.h, recfiles/sums.h.)
inline constexpr i16 CODE1[15] = {5, 12, 3, 9, 14, 7, 1, 11, 6, 13, 2, 10, 8, 4, 12};
// Images.
extern Image CARD;    // a blank card face
extern Image CARD1;   // a card back
extern Image RCARD;   // the overlay that marks a chosen card
extern Image XCARD;   // that overlay as read from cards.pic; the start-up copies it into RCARD and releases it
extern Image POINT;   // the marker under the human's card
extern Image BAR;     // the highlight XORed over a row of the sign-in table (420 x 14)
extern Image BAR1;    // the highlight XORed over a line of the menu and the small lists (176 x 14)
extern std::array<Image, 4> SUIT;  // the four suit symbols

// Sets every global above to its value at program start: the switches off but
// the sound (SND 1), the stake multiplier 1, everything else 0, empty or null.
// The images are emptied; the pack is only forgotten, not released: free it
// first (free_pack). Runs as the program is loaded; tests run it to start from
// the same state.
void reset_globals();
