// The card pictures of cards.pic and the drawing of one face-up card.
#pragma once

#include "state/globals.h"
#include "platform/textfile.h"

// Takes the picture buffers from the heap and reads cards.pic into them.
void LoadGraphics();
// The same from an open stream (nullptr: the buffers are taken, all zero).
// Every buffer keeps its size whatever the stream holds.
void read_graphics(dos::TextFile* f);
// The label written on a card of that rank: "6".."9", "J", "Q", "K", "10", "A".
const char* Card(i16 rank);
// The size of a card in pixels.
inline constexpr int CARD_W = 61, CARD_H = 65;
// Draws the card face up with its top left corner at (x, y), CARD_W x CARD_H pixels.
void OutCard(i16 x, i16 y, i16 suit, i16 rank);
