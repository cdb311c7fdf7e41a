// The lead: one whole suit, picked by fixed rules from the hand's suits.
#include "opponent/choose.h"

namespace {

// Once the pack is out the human cannot draw into a suit he lacks: the first
// plain suit held in which he is void, or -1.
i16 suit_human_lacks(const CardSet& hand, i16 trump, const CardSet& your) {
    for (i16 s = 0; s < 4; ++s)
        if (s != trump && count_of_suit(hand, s) > 0 && count_of_suit(your, s) == 0) return s;
    return -1;
}

}  // namespace

i16 lead_suit(const CardSet& hand, i16 trump, bool pack_empty, const CardSet& your) {
    if (pack_empty) {
        i16 lacking = suit_human_lacks(hand, trump, your);
        if (lacking >= 0) return lacking;
    }

    // The longest plain suit; on equal lengths the lower suit number stays.
    i16 chosen = trump;
    int longest = 0;
    for (i16 s = 0; s < 4; ++s) {
        if (s == trump) continue;
        int len = count_of_suit(hand, s);
        if (len > longest) {
            longest = len;
            chosen = s;
        }
    }
    if (longest == 0) return trump;  // only trumps held

    // Every plain suit a single card: do not lead a ten or an ace away if a
    // lower plain card will do, and rather lead trumps than a high card.
    if (longest == 1 && hand.n > 1) {
        CardCell c = hand.cell[first_where(hand, [&](CardCell x) { return x.suit == chosen; })];
        if (is_high(c)) {
            for (int i = 0; i < hand.n; ++i) {
                CardCell x = hand.cell[i];
                if (!is_trump(x, trump) && x.rank < c.rank) {
                    c = x;
                    chosen = x.suit;
                }
            }
            if (is_high(c) && has_trump(hand, trump)) chosen = trump;
        }
    }
    return chosen;
}

LeadChoice choose_lead(const CardSet& hand, i16 trump, bool pack_empty, const CardSet& your) {
    i16 suit = lead_suit(hand, trump, pack_empty, your);
    LeadChoice lead{};
    for (int i = 0; i < hand.n; ++i) {
        if (hand.cell[i].suit == suit)
            append(lead.laid, hand.cell[i]);
        else
            append(lead.kept, hand.cell[i]);
    }
    return lead;
}
