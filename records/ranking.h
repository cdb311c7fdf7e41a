// The order of the table of the ten best: a higher rating first, then fewer
// games, then more wins.
#pragma once

#include "state/globals.h"

// The place in REC that a record with these figures takes: below every place
// that ranks above it and after any place equal to it; place 9 when it ranks
// below all ten.
int record_place(i16 rating, i16 games, i16 wins);

// Takes the record at `place` out of the table while its player plays: the
// places below move up one, and place 9 keeps its contents (filing the
// record again overwrites or pushes it out).
void lift_record(int place);
