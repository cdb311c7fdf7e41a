// The answer: beat every led card if the rules allow it, raise the beating
// cards to the highest of their suits, or else give away the cheapest cards.
#include "opponent/choose.h"

namespace {

// The card that beats `led` from what is left of the hand, or -1 to give up.
// `single` says one card was led: then the computer would rather give away a
// cheap plain card than spend a trump on a cheap card or on a trump lead.
int beating_card(CardCell led, const CardSet& hand, i16 trump, bool single) {
    bool led_trump = is_trump(led, trump);
    int same_suit_higher =
        first_where(hand, [&](CardCell c) { return c.suit == led.suit && c.rank >= led.rank; });

    if (same_suit_higher >= 0) {
        if (single && led_trump && has_low_plain(hand, trump)) return -1;
        return lowest_of_suit_above(hand, led.suit, led.rank);
    }
    if (!has_trump(hand, trump) || led_trump) return -1;
    if (single && led.rank < 5 && has_low_plain(hand, trump)) return -1;
    return lowest_trump(hand, trump);
}

// Phase 1: an answer for every led card in order, each from what the earlier
// ones left; false as soon as one led card is given up on.
bool beat_all(const CardSet& led, CardSet& hand, i16 trump, CardSet& answers) {
    answers = CardSet{};
    for (int t = 0; t < led.n; ++t) {
        int i = beating_card(led.cell[t], hand, trump, led.n == 1);
        if (i < 0) return false;
        append(answers, remove_at(hand, i));
    }
    return true;
}

// Phase 2: the trick is sure, so put points into it. Going through the hand
// in order, each answer is swapped with any card of its suit that is higher
// than it and a jack or better; the card it replaces goes back into that
// card's cell, so the answer ends as the best such card left. Once the pack
// is out a trump answer is kept low: trumps are all there is to fight with.
void raise_answer(CardSet& answers, CardSet& hand, i16 trump, bool pack_empty) {
    for (int t = 0; t < answers.n; ++t) {
        CardCell& a = answers.cell[t];
        if (is_trump(a, trump) && pack_empty) continue;
        for (int i = 0; i < hand.n; ++i) {
            CardCell& h = hand.cell[i];
            if (h.suit == a.suit && h.rank > a.rank && h.rank > 3) {
                CardCell lower = a;
                a = h;
                h = lower;
            }
        }
    }
}

// The card to give away from what is left: the lowest plain card, but a ten
// or an ace only if nothing below a ten is held; with only trumps, the lowest.
int card_to_give(const CardSet& hand, i16 trump) {
    if (all_trumps(hand, trump)) return lowest_card(hand);
    int plain = lowest_plain(hand, trump);
    if (is_high(hand.cell[plain])) {
        int cheap = last_below_rank(hand, 7);
        if (cheap >= 0) return cheap;
    }
    return plain;
}

// Phase 3: as many cards as were led, chosen afresh from the whole hand.
void give_up(int count, CardSet& hand, i16 trump, CardSet& given) {
    given = CardSet{};
    for (int t = 0; t < count; ++t) append(given, remove_at(hand, card_to_give(hand, trump)));
}

}  // namespace

AnswerChoice choose_answer(const CardSet& led, const CardSet& hand, i16 trump, bool pack_empty) {
    AnswerChoice answer{};
    answer.kept = hand;
    answer.beats = beat_all(led, answer.kept, trump, answer.laid);
    if (answer.beats) {
        raise_answer(answer.laid, answer.kept, trump, pack_empty);
    } else {
        answer.kept = hand;
        give_up(led.n, answer.kept, trump, answer.laid);
    }
    return answer;
}
