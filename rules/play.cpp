/*
 * Carries one deal of a card game from full pack to empty hands, on whatever table the TableRef
 * binds. start_deal resets the counts, deal_pairs fills both hands and fixes kmax, then lay_qorv
 * or lay_lead lays a lead, lay_answer the reply, and take_trick scores the two rows and sets who
 * leads next. Laying a lead lowers ourk but not kmax, so kmax - ourk is the size of the trick
 * until the next dealing. The lead also opens the log record that take_trick completes, so it has
 * to come first.
 */
#include "rules/play.h"

#include "rules/scoring.h"

namespace {

constexpr i16 ACE = 8;

void empty_cells(CardCell* cells) {
    for (int i = 0; i < 4; ++i) cells[i].rank = -1;
}

// Moves the cursor without freeing or unlinking the node: the list still hangs from pack0. The
// cursor must not be null; deal_pairs relies on kolvo for that.
CardCell take_card(PackNode*& pack) {
    CardCell c{pack->rank, pack->suit};
    pack = pack->next;
    return c;
}

CardCell* hand_of(TableRef& t, int side) { return side == 0 ? t.yourcards : t.mycards; }
CardCell* row_of(TableRef& t, int side) { return side == 0 ? t.yourmove : t.mymove; }

// The log's record of a lead about to be laid: both hands as they stand.
void note_lead(TableRef& t, int side, i16 qorv) {
    TrickRecord& r = t.log.current;
    // Clears the answer, led cards and taker left from the previous trick.
    r = TrickRecord{};
    r.leader = static_cast<i16>(side);
    r.qorv = qorv;
    r.kolvo = t.kolvo;
    r.hand[0] = take_cells(t.yourcards, t.kmax);
    r.hand[1] = take_cells(t.mycards, t.kmax);
}

}  // namespace

void start_deal(TableRef& t) {
    t.kolvo = 36;
    t.move = t.firstmove;
    t.ourk = 0;
    // -1 is distinct from 0: a side that took a trick worth nothing has 0, and N_ charges it 4
    // instead of 6.
    t.yourscore = -1;
    t.myscore = -1;
    empty_cells(t.mymove);
    empty_cells(t.mycards);
    empty_cells(t.yourcards);
    t.log.n = 0;
}

bool deal_pairs(TableRef& t) {
    // Each pass takes two cards, so from 36 kolvo stays even and both hands stay equal. With ourk
    // 1 and kolvo 4, two passes leave three cards each, kolvo 0 and kmax 3.
    while (t.ourk < 4 && t.kolvo > 0) {
        t.yourcards[t.ourk] = take_card(t.pack);
        t.mycards[t.ourk] = take_card(t.pack);
        ++t.ourk;
        t.kolvo = static_cast<i16>(t.kolvo - 2);
    }
    t.kmax = t.ourk;
    // No deal may open with a special hand; the computer's hand is tested
    // only when the human's is not special.
    return t.kolvo == 28 && (qorv_code(t.yourcards, t.kmax, t.trump) != 0 ||
                             qorv_code(t.mycards, t.kmax, t.trump) != 0);
}

// The hand cells need no clearing, as ourk 0 makes deal_pairs fill them again from cell 0. The
// cursor is not rewound here: the shuffle before this call has set it to the new head.
void restart_give(TableRef& t) {
    t.kolvo = 36;
    t.ourk = 0;
}

// Code 4: four of a suit, or four tens and aces with a trump among them.
// Code 3: three aces scoring 4 with the trump ace or a plain ten; a hand of
// four is reordered so that the aces stand in cells 0..2.
i16 qorv_code(CardCell* h, int kmax, i16 trump) {
    if (kmax == 4 && h[1].suit == h[0].suit && h[2].suit == h[0].suit && h[3].suit == h[0].suit)
        return 4;
    // Ranks above 6 are the ten (7) and the ace (8). A hand made only of these gives one point
    // towards the count of 4 below.
    int high = 0;
    if (kmax == 4 && h[0].rank > 6 && h[1].rank > 6 && h[2].rank > 6 && h[3].rank > 6) high = 1;
    if (high == 1) {
        for (int i = 0; i < 4; ++i)
            if (h[i].suit == trump) return 4;
    }
    // An ace counts 1 and the trump ace 2. Three aces with the trump one make 4; three plain aces
    // and a plain ten make 1 + 3 = 4; three plain aces beside a low card stay at 3 and are not
    // special.
    int count = high;
    for (int i = 0; i < kmax; ++i) {
        if (h[i].rank == ACE) {
            ++count;
            if (h[i].suit == trump) ++count;
        }
    }
    if (count != 4) return 0;
    if (kmax != 4) return 3;
    // Exactly one card is not an ace here. It changes places with cell 3, because lay_qorv lays
    // the first cells of the hand without looking at them.
    for (int i = 0; i < 4; ++i) {
        if (h[i].rank != ACE) {
            CardCell c = h[i];
            h[i] = h[3];
            h[3] = c;
            break;
        }
    }
    return 3;
}

QorvPlay find_qorv(TableRef& t) {
    // Both tests run, so either hand may be reordered even if it is not played.
    const i16 yours = qorv_code(t.yourcards, t.kmax, t.trump);
    const i16 mine = qorv_code(t.mycards, t.kmax, t.trump);
    // With no special hand on either side this still names a side, the one not due to lead, with
    // code 0. Callers have to test the code, not the side.
    if (t.move == 0) return yours != 0 ? QorvPlay{0, yours} : QorvPlay{1, mine};
    return mine != 0 ? QorvPlay{1, mine} : QorvPlay{0, yours};
}

void lay_qorv(TableRef& t, QorvPlay play) {
    note_lead(t, play.side, play.code);
    CardCell* hand = hand_of(t, play.side);
    CardCell* row = row_of(t, play.side);
    for (int i = 0; i < play.code; ++i) {
        row[i] = hand[i];
        hand[i].rank = -1;
    }
    for (int i = play.code; i < 4; ++i) row[i].rank = -1;
    // After code 3 from four cards this brings the remaining card to cell 0 and ourk becomes 1.
    // After code 4 cell 3 is already emptied, so the copy just leaves cell 0 empty.
    hand[0] = hand[3];
    hand[3].rank = -1;
    t.ourk = static_cast<i16>(t.kmax - play.code);
}

// With n of 0 or 1 there is nothing to compare and the result is true.
bool one_suit(const CardCell* cells, int n) {
    for (int i = 1; i < n; ++i)
        if (cells[i].suit != cells[0].suit) return false;
    return true;
}

void lay_lead(TableRef& t, int side, const CardSet& laid, const CardSet& kept) {
    // Has to precede put_cells, or the log would show the hand without the cards being laid.
    note_lead(t, side, 0);
    t.ourk = static_cast<i16>(kept.n);
    put_cells(laid, row_of(t, side));
    put_cells(kept, hand_of(t, side));
}

// Rank matters only within a suit, so a trump six beats a plain ace. When a trump is led, the
// first test is the one way to beat it.
bool card_beats(const CardCell& led, const CardCell& laid, i16 trump) {
    if (laid.suit == led.suit) return laid.rank > led.rank;
    return laid.suit == trump && led.suit != trump;
}

// Compares cell with cell in the order given and does not look for a better pairing; pair_answer
// does that.
bool answer_beats(const CardCell* led, const CardCell* laid, int n, i16 trump) {
    for (int i = 0; i < n; ++i)
        if (!card_beats(led[i], laid[i], trump)) return false;
    return true;
}

// Taking the lowest sufficient card saves the higher ones. Against ranks 2 and 5 of a suit, an
// answer of 7 and 4 gives 4 to the first and 7 to the second; spending 7 first would leave 4
// against 5. The local array limits n to 4.
bool pair_answer(const CardCell* led, const CardCell* answer, int n, i16 trump, CardCell* paired) {
    CardCell unpaired[4];
    int left = n;
    for (int i = 0; i < n; ++i) unpaired[i] = answer[i];
    for (int t = 0; t < n; ++t) {
        int best = -1;
        for (int k = 0; k < left; ++k) {
            if (unpaired[k].suit == led[t].suit && card_beats(led[t], unpaired[k], trump) &&
                (best < 0 || unpaired[k].rank < unpaired[best].rank))
                best = k;
        }
        // No higher card of the suit: whatever still beats is a trump.
        for (int k = 0; best < 0 && k < left; ++k)
            if (card_beats(led[t], unpaired[k], trump)) best = k;
        // Cards paired so far remain in the output, so it is usable only after a true result.
        if (best < 0) return false;
        paired[t] = unpaired[best];
        // Closing the gap by shifting keeps hand order, on which the choice of the first trump
        // depends.
        for (int k = best; k + 1 < left; ++k) unpaired[k] = unpaired[k + 1];
        --left;
    }
    return true;
}

HumanAnswer human_answer(const CardSet& led, const CardSet& picked, i16 trump) {
    HumanAnswer a{picked, false};
    // Pairing goes into a separate set, so a failed attempt leaves the answer exactly as picked.
    CardSet paired{};
    paired.n = picked.n;
    if (pair_answer(led.cell, picked.cell, picked.n, trump, paired.cell)) {
        a.laid = paired;
        a.beats = true;
    }
    return a;
}

void lay_answer(TableRef& t, int side, const CardSet& laid, const CardSet& kept) {
    put_cells(laid, row_of(t, side));
    put_cells(kept, hand_of(t, side));
}

i16 take_trick(TableRef& t, int taker) {
    i16& score = taker == 0 ? t.yourscore : t.myscore;
    // Without this step the first trick would count one point short: 21 points would give 20.
    if (score == -1) score = 0;
    const int n = t.kmax - t.ourk;
    const i16 points = trick_points(t.yourmove, t.mymove, n);
    score = static_cast<i16>(score + points);
    t.move = static_cast<i16>(taker);

    TrickRecord& r = t.log.current;
    r.taker = static_cast<i16>(taker);
    // The rows are sorted by who led, not by who took the trick.
    r.led = take_cells(r.leader == 0 ? t.yourmove : t.mymove, n);
    r.answer = take_cells(r.leader == 0 ? t.mymove : t.yourmove, n);
    // Each trick uses at least two of the 36 cards, so 18 records hold a whole deal; the test
    // keeps the index inside the array.
    if (t.log.n < 18) t.log.trick[t.log.n++] = r;
    return points;
}

bool deal_over(const TableRef& t) { return t.kolvo == 0 && t.ourk == 0; }

void pass_first_lead(TableRef& t) { t.firstmove = static_cast<i16>((t.firstmove + 1) % 2); }

// The rating and the stake multiplier are left as they are.
void clear_match(TableRef& t) {
    t.yn = 0;
    t.mn = 0;
}
