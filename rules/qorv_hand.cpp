// Special hands: which hands are special. A rule of the cards, below the
// play: the dealing uses it too, to deal again (rules/pack.cpp).
#include "rules/qorv_hand.h"

namespace {

constexpr i16 ACE = 8;

// The same test for both hands. Code 4: four of a suit, or four tens and aces
// with a trump among them. Code 3: three aces scoring 4 with the trump ace or
// a plain ten; a hand of four is reordered so that the aces stand in cells 0..2.
i16 test_hand(CardCell* h) {
    if (KMAX == 4 && h[1].suit == h[0].suit && h[2].suit == h[0].suit && h[3].suit == h[0].suit)
        return 4;
    int high = 0;
    if (KMAX == 4 && h[0].rank > 6 && h[1].rank > 6 && h[2].rank > 6 && h[3].rank > 6) high = 1;
    if (high == 1) {
        for (int i = 0; i < 4; ++i)
            if (h[i].suit == TRUMP) return 4;
    }
    int count = high;
    for (int i = 0; i < KMAX; ++i) {
        if (h[i].rank == ACE) {
            ++count;
            if (h[i].suit == TRUMP) ++count;
        }
    }
    if (count != 4) return 0;
    if (KMAX != 4) return 3;
    for (int i = 0; i < 4; ++i) {
        if (h[i].rank != ACE) {
            CardCell t = h[i];
            h[i] = h[3];
            h[3] = t;
            break;
        }
    }
    return 3;
}

}  // namespace

i16 IfYourQorv() { return test_hand(YOURCARDS); }

i16 IfMyQorv() { return test_hand(MYCARDS); }
