/*
 * Counts the card points of tricks and turns a finished deal into a rating change and penalty
 * points. score_deal doubles the stake after a 60-point draw, otherwise charges the lower side N_
 * times the stake; match_over and match_winner then read those totals.
 */
#include "rules/scoring.h"

#include <algorithm>

// Ranks 4 to 8 give 2, 3, 4, 10 and 11: 30 a suit and 120 in the pack, so 60 is exactly half.
i16 CardScore(i16 rank) {
    if (rank < 4) return 0;
    if (rank <= 6) return static_cast<i16>(rank - 2);
    return static_cast<i16>(rank + 3);
}

i16 trick_points(const CardCell* yours, const CardCell* mine, int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += CardScore(yours[i].rank) + CardScore(mine[i].rank);
    return static_cast<i16>(sum);
}

i16 OneScore() { return trick_points(YOURMOVE, MYMOVE, KMAX - OURK); }

i16 N_(i16 score) {
    if (score < 0) return 6;  // no trick taken
    if (score <= 30) return 4;
    return 2;
}

i16 saturated_add(i16 a, long b) { return static_cast<i16>(std::clamp(a + b, -32768L, 32767L)); }

void score_deal(TableRef& t) {
    t.rating = saturated_add(t.rating, t.yourscore - t.myscore);
    // A rating of exactly 121 or -121 after the addition is taken as 120 / -120.
    if (t.rating == 121) t.rating = 120;
    else if (t.rating == -121) t.rating = -120;

    if (t.myscore == 60) {
        t.koef = saturated_add(t.koef, t.koef);  // a drawn deal raises the stake of the next
    } else {
        // A loser with 25 points at stake 2 is charged 4 * 2 = 8.
        if (t.myscore > 60) t.yn = saturated_add(t.yn, static_cast<long>(N_(t.yourscore)) * t.koef);
        else t.mn = saturated_add(t.mn, static_cast<long>(N_(t.myscore)) * t.koef);
        if (t.koef > 1) t.koef = 1;
    }
}

bool match_over(const TableRef& t) { return t.mn >= MATCH_POINTS || t.yn >= MATCH_POINTS; }

// Meaningful once match_over is true; before that it returns 0 as well.
int match_winner(const TableRef& t) { return t.yn >= MATCH_POINTS ? 1 : 0; }
