#include "opponent/random_policy.h"

namespace {

Move split(const CardSet& hand, unsigned cells) {
    Move m{};
    for (int i = 0; i < hand.n; ++i) append(cells >> i & 1 ? m.laid : m.kept, hand.cell[i]);
    return m;
}

}  // namespace

// xorshift32.
int RandomPolicy::below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<unsigned>(n));
}

// A card of the hand names the suit; then any non-empty set of that suit.
Move RandomPolicy::lead(const SeatView& v) {
    const i16 suit = v.hand.cell[below(v.hand.n)].suit;
    unsigned cells = 0;
    for (int i = 0; i < v.hand.n; ++i)
        if (v.hand.cell[i].suit == suit) cells |= 1u << i;
    unsigned pick = 0;
    while (pick == 0) pick = cells & static_cast<unsigned>(below(16));
    return split(v.hand, pick);
}

// Any set of as many cards as were led, in hand order.
Move RandomPolicy::answer(const SeatView& v) {
    unsigned pick = 0;
    for (int chosen = 0; chosen < v.led.n;) {
        const int i = below(v.hand.n);
        if (!(pick >> i & 1)) {
            pick |= 1u << i;
            ++chosen;
        }
    }
    return split(v.hand, pick);
}
