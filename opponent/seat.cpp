#include "opponent/seat.h"

#include "opponent/choose.h"

int cards_in(CardMask m, CardCell* out) {
    int n = 0;
    for (int b = 0; b < 36; ++b)
        if (m >> b & 1) out[n++] = CardCell{static_cast<i16>(b / 4), static_cast<i16>(b % 4)};
    return n;
}

CardMask mask_of(const CardSet& set) {
    CardMask m = 0;
    for (int i = 0; i < set.n; ++i) m |= card_bit(set.cell[i]);
    return m;
}

CardMask SeatView::unseen() const {
    return ALL_CARDS & ~gone & ~mask_of(hand) & ~(leading ? 0 : mask_of(led));
}

namespace {

// The filled cells of a hand come first; the first empty one ends them.
int filled(const CardCell* cells) {
    int n = 0;
    while (n < 4 && cells[n].rank != -1) ++n;
    return n;
}

}  // namespace

SeatView seat_view(const TableRef& t, int seat, bool leading, bool history) {
    SeatView v{};
    v.seat = seat;
    v.leading = leading;
    const CardCell* own = seat == 0 ? t.yourcards : t.mycards;
    const CardCell* other_row = seat == 0 ? t.mymove : t.yourmove;
    const int led = t.kmax - t.ourk;
    // Answering, the hand still holds kmax cards: the leader's ourk is what
    // both keep after the trick.
    v.hand = take_cells(own, t.kmax);
    if (!leading) {
        v.led = take_cells(other_row, led);
        v.lead_qorv = t.log.current.qorv;
    }
    v.trump = t.trump;
    v.kolvo = t.kolvo;
    v.score[0] = t.yourscore;
    v.score[1] = t.myscore;
    v.penalty[0] = t.yn;
    v.penalty[1] = t.mn;
    v.koef = t.koef;
    v.first_lead = t.firstmove;
    // The cards gone are what is neither in the pack, in a hand nor on the table.
    CardMask held = mask_of(take_cells(t.yourcards, filled(t.yourcards))) |
                    mask_of(take_cells(t.mycards, filled(t.mycards)));
    if (!leading) held |= mask_of(v.led);
    int k = 0;
    for (const PackNode* p = t.pack; p != nullptr && k < t.kolvo; p = p->next, ++k)
        held |= card_bit(CardCell{p->rank, p->suit});
    v.gone = ALL_CARDS & ~held;
    v.tricks = history ? t.log.n : 0;
    for (int i = 0; i < v.tricks; ++i) {
        const TrickRecord& r = t.log.trick[i];
        v.trick[i] = SeenTrick{r.leader, r.qorv, r.led, r.answer, r.taker, r.kolvo, r.hand[seat]};
    }
    return v;
}

namespace {

CardSet cards_of(CardMask m) {
    CardCell cards[36];
    const int n = cards_in(m, cards);
    CardSet s{};
    for (int i = 0; i < n; ++i) append(s, cards[i]);
    return s;
}

}  // namespace

// Once the pack is out the cards unseen are the other hand: the classic lead
// looks at its suits then.
Move ClassicPolicy::lead(const SeatView& v) {
    const bool pack_empty = v.kolvo == 0;
    const CardSet other = pack_empty ? cards_of(v.unseen()) : CardSet{};
    LeadChoice c = choose_lead(v.hand, v.trump, pack_empty, other);
    return Move{c.laid, c.kept};
}

Move ClassicPolicy::answer(const SeatView& v) {
    AnswerChoice c = choose_answer(v.led, v.hand, v.trump, v.kolvo == 0);
    return Move{c.laid, c.kept};
}
