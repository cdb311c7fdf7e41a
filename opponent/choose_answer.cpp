// The answer: beat every led card if the rules allow it, raise the beating
// cards to the highest of their suits, or else give away the cheapest cards.
#include "opponent/choose.h"

namespace {

// The card that beats `led` from what is left of the hand, or -1 to give up.
// `single` says one card was led: then the computer would rather give away a
// cheap plain card than spend a trump on a cheap card or on a trump lead.
int BeatingCard(CardCell led, const CardSet& hand, i16 trump, bool single) {
    bool led_trump = IsTrump(led, trump);
    int same_suit_higher =
        FirstWhere(hand, [&](CardCell c) { return c.suit == led.suit && c.rank >= led.rank; });

    if (same_suit_higher >= 0) {
        if (single && led_trump && HasLowPlain(hand, trump)) return -1;
        return LowestOfSuitAbove(hand, led.suit, led.rank);
    }
    if (!HasTrump(hand, trump) || led_trump) return -1;
    if (single && led.rank < 5 && HasLowPlain(hand, trump)) return -1;
    return LowestTrump(hand, trump);
}

// Phase 1: an answer for every led card in order, each from what the earlier
// ones left; false as soon as one led card is given up on.
bool BeatAll(const CardSet& led, CardSet& hand, i16 trump, CardSet& answers) {
    answers = CardSet{};
    for (int t = 0; t < led.n; ++t) {
        int i = BeatingCard(led.cell[t], hand, trump, led.n == 1);
        if (i < 0) return false;
        Append(answers, RemoveAt(hand, i));
    }
    return true;
}

// Phase 2: the trick is sure, so put points into it. Going through the hand
// in order, each answer is swapped with any card of its suit that is higher
// than it and a jack or better; the card it replaces goes back into that
// card's cell, so the answer ends as the best such card left. Once the pack
// is out a trump answer is kept low: trumps are all there is to fight with.
void Raise(CardSet& answers, CardSet& hand, i16 trump, bool pack_empty) {
    for (int t = 0; t < answers.n; ++t) {
        CardCell& a = answers.cell[t];
        if (IsTrump(a, trump) && pack_empty) continue;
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
int CardToGive(const CardSet& hand, i16 trump) {
    if (AllTrumps(hand, trump)) return LowestCard(hand);
    int plain = LowestPlain(hand, trump);
    if (IsHigh(hand.cell[plain])) {
        int cheap = LastBelowRank(hand, 7);
        if (cheap >= 0) return cheap;
    }
    return plain;
}

// Phase 3: as many cards as were led, chosen afresh from the whole hand.
void GiveUp(int count, CardSet& hand, i16 trump, CardSet& given) {
    given = CardSet{};
    for (int t = 0; t < count; ++t) Append(given, RemoveAt(hand, CardToGive(hand, trump)));
}

}  // namespace

AnswerChoice ChooseAnswer(const CardSet& led, const CardSet& hand, i16 trump, bool pack_empty) {
    AnswerChoice answer{};
    answer.kept = hand;
    answer.beats = BeatAll(led, answer.kept, trump, answer.laid);
    if (answer.beats) {
        Raise(answer.laid, answer.kept, trump, pack_empty);
    } else {
        answer.kept = hand;
        GiveUp(led.n, answer.kept, trump, answer.laid);
    }
    return answer;
}
