// The keyed sum that guards the game's files, and the sum file qor.sum that
// holds the four sums: of cards.pic, qortext.hlp, qor.exe and qor.sav.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/textfile.h"

// The keys of the keyed sum. Every sum file depends on them: never change one.
inline constexpr std::int16_t CODE2[20] = {1907, -311,  4127, 733,  -2291, 59,  3313,
                                           -977, 181,   2719, -53,  1451,  617, -3761,
                                           29,   4093,  -1213, 877, 2347,  -409};

// The keyed sum of what the stream delivers from here to its end: every
// value less its CODE2 key in 16 bits, widened with its sign, the keys taken
// in turn from the first; the -1 of the read that meets the end counts too,
// so N delivered bytes give N + 1 terms.
long keyed_sum(dos::TextFile* f);
// The same over the bytes of a file as they stand on disk: CR bytes do not
// count and a Ctrl-Z ends the data, as the text-mode stream would have it.
long keyed_sum_of(std::span<const std::uint8_t> disk);
// The keyed sum of the named file; false when it cannot be opened.
bool file_sum(const char* name, long* sum);

// The sum file: a title line and four lines "%10ld\n", 65 bytes on disk.
inline constexpr long SUM_FILE_LENGTH = 65;
enum SumLine { SUM_CARDS = 0, SUM_HELP = 1, SUM_EXE = 2, SUM_SAV = 3 };
// What line 4 holds in the distributed sum file. The program that line once
// guarded is not what runs now, so nothing checks it; every rewrite of the
// sum file carries it over as it found it.
inline constexpr long EXE_SUM = 0;

// Skips the title line of an open sum file.
void skip_sum_title(dos::TextFile* f);
// Reads the next sum; false when the line holds no number.
bool read_sum(dos::TextFile* f, long* sum);
// The four sums of the named sum file; false when it cannot be opened or a
// line holds no number.
bool read_sum_file(const char* name, long sums[4]);
// The text of a sum file holding these sums, as it goes through a text-mode
// stream (LF line ends); empty when a sum does not fit in ten characters,
// which would make the file longer than the start-up allows.
std::string sum_file_text(const long sums[4]);
