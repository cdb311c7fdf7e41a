// The layout of the records file qor.sav: the 20-character names of places
// 0..9 scrambled with the CODE keys, the ten stored passwords as they are,
// then ratings, games and wins, ten numbers each written " %d", every number
// carried with its place's offset. No header and no line ends.
#pragma once

#include <string>

#include "state/globals.h"
#include "platform/textfile.h"

// The keys that scramble the names (and, in the stored form, the passwords).
// Keys below 17 keep every scrambled name and password byte within 32..255.
// Every records file depends on them: never change one.
inline constexpr i16 CODE[15] = {3, 11, 7, 14, 2, 9, 16, 5, 12, 1, 15, 6, 10, 4, 13};
// The CODE entry that scrambles the first name byte of each place; the
// bytes after it take the next entries, round after the fifteenth.
inline constexpr int NAME_KEY_START[10] = {0, 7, 14, 6, 13, 5, 12, 4, 11, 3};
// The addend of each place's three numbers, in 16 bits that wrap around.
// Large ones on purpose, so that the wrap-around is part of every save.
inline constexpr i16 NUMBER_OFFSET[10] = {1291, -7753, 30011, 417,    -22605,
                                          15887, 8093, -31337, 26699, -4441};

// The text of a records file for this table, as it goes through a
// text-mode stream. Sign-in makes names of characters 32..239, which no key
// scrambles into a byte that text mode changes; a name or password byte
// that would be refused on reading or lost by text mode is written as a
// space, so that whatever the table holds the file stays one the start-up
// accepts.
std::string sav_text(const PlayerRecord table[10]);
// Reads a records file from an open stream into table. False, with table
// unspecified, when the file ends early or breaks the layout: a name byte
// below 32 once unscrambled, a password byte below 32, a number missing, not
// a number or beyond 16 bits. What follows the thirtieth number is not read.
bool read_sav(dos::TextFile* f, PlayerRecord table[10]);
// The ten empty places of the distributed records file: names and
// passwords of spaces, every number 0.
void fill_empty_table(PlayerRecord table[10]);
