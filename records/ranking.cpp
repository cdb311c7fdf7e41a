#include "records/ranking.h"

// The table is searched from the bottom up, one figure after the other.
int record_place(i16 rating, i16 games, i16 wins) {
    int p = 9;
    while (p >= 0 && REC[p].rating < rating) --p;
    while (p >= 0 && REC[p].rating == rating && REC[p].games > games) --p;
    while (p >= 0 && REC[p].rating == rating && REC[p].games == games && REC[p].wins < wins) --p;
    return p == 9 ? 9 : p + 1;
}

void lift_record(int place) {
    for (int k = place; k < 9; ++k) REC[k] = REC[k + 1];
}
