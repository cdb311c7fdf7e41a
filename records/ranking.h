// The order of the table of the ten best: a higher rating first, then fewer
// games, then more wins.
#pragma once

#include "state/globals.h"

// The place in REC that a record with these figures takes: below every place
// that ranks above it and after any place equal to it; place 9 when it ranks
// below all ten.
int record_place(i16 rating, i16 games, i16 wins);
