#include "expert/belief.h"

#include "opponent/choose.h"
#include "rules/play.h"

namespace {

bool same_set(const CardSet& a, const CardSet& b) { return a.n == b.n && mask_of(a) == mask_of(b); }

bool same_cells(const CardSet& a, const CardSet& b) {
    if (a.n != b.n) return false;
    for (int i = 0; i < a.n; ++i)
        if (a.cell[i].rank != b.cell[i].rank || a.cell[i].suit != b.cell[i].suit) return false;
    return true;
}

// The rest of `hand` without the cards of `laid`, in cell order; false when
// `laid` holds a card the hand does not.
bool without(const CardSet& hand, const CardSet& laid, CardSet& rest) {
    const CardMask l = mask_of(laid);
    if ((mask_of(hand) & l) != l) return false;
    rest = CardSet{};
    for (int i = 0; i < hand.n; ++i)
        if (!(card_bit(hand.cell[i]) & l)) append(rest, hand.cell[i]);
    return true;
}

// One trick of the deal as the sampler replays it: what this seat knew.
struct Step {
    CardSet mine;     // this seat's hand before the lead
    int dealt;        // cards each side took at the give before it
    int due;          // the side due to lead
    int leader;       // the side that led (-1: this seat is about to lead)
    i16 qorv;
    CardSet led, answer;
    i16 kolvo;
};

struct Deal {
    Step step[19];
    int steps;
    int slots;          // cards the other side has been dealt
    CardCell other_laid[36];  // every card it laid, in the order of the tricks
    int laid_n;
    int deadline[36];         // for each of those, the slots dealt by its trick
    CardCell unseen[36];
    int unseen_n;
    int other_now;      // the size of the other hand now
};

Deal read_deal(const SeatView& v) {
    Deal d{};
    const int me = v.seat, other = 1 - v.seat;
    int before = 0;  // this seat's hand after the last trick
    for (int j = 0; j <= v.tricks; ++j) {
        Step& s = d.step[j];
        const bool now = j == v.tricks;
        s.mine = now ? v.hand : v.trick[j].own_hand;
        s.dealt = s.mine.n - before;
        s.due = j == 0 ? v.first_lead : v.trick[j - 1].taker;
        s.kolvo = now ? v.kolvo : v.trick[j].kolvo;
        if (!now) {
            s.leader = v.trick[j].leader;
            s.qorv = v.trick[j].qorv;
            s.led = v.trick[j].led;
            s.answer = v.trick[j].answer;
        } else if (v.leading) {
            s.leader = -1;
        } else {
            s.leader = other;
            s.qorv = v.lead_qorv;
            s.led = v.led;
        }
        d.slots += s.dealt;
        const CardSet* laid = s.leader == other ? &s.led : s.leader == me ? &s.answer : nullptr;
        if (laid)
            for (int i = 0; i < laid->n; ++i) {
                d.deadline[d.laid_n] = d.slots;
                d.other_laid[d.laid_n++] = laid->cell[i];
            }
        before = s.mine.n - s.led.n;
        d.steps = j + 1;
    }
    const CardMask u = v.unseen();
    for (int b = 0; b < 36; ++b)
        if (u >> b & 1) d.unseen[d.unseen_n++] = CardCell{static_cast<i16>(b / 4), static_cast<i16>(b % 4)};
    d.other_now = d.slots - d.laid_n;
    return d;
}

// The other side's cards in the order they were dealt to it: its laid cards
// each in a slot dealt before it laid it, uniformly among the placements
// that allow; the rest of its slots from the unseen cards, uniformly. `rest`
// keeps the unseen cards, those drawn first.
bool propose(const Deal& d, ExpertRng& rng, CardCell* slot, CardCell* rest) {
    bool used[36] = {};
    // The slots still free before the deadline of the card placed; the
    // deadlines only grow, as the cards come in the order of the tricks.
    int pool[36];
    int pool_n = 0, opened = 0;
    for (int k = 0; k < d.laid_n; ++k) {
        while (opened < d.deadline[k]) pool[pool_n++] = opened++;
        if (pool_n == 0) return false;
        const int pick = rng.below(pool_n);
        const int s = pool[pick];
        pool[pick] = pool[--pool_n];
        used[s] = true;
        slot[s] = d.other_laid[k];
    }
    for (int i = 0; i < d.unseen_n; ++i) rest[i] = d.unseen[i];
    int r = 0;
    for (int s = 0; s < d.slots; ++s)
        if (!used[s]) {
            if (r >= d.unseen_n) return false;
            const int j = r + rng.below(d.unseen_n - r);
            const CardCell c = rest[r];
            rest[r] = rest[j];
            rest[j] = c;
            slot[s] = rest[r++];
        }
    return true;
}

// The pack of an agreeing proposal: the unseen cards not in the other hand,
// in a uniformly random order.
void shuffle_pack_of(const Deal& d, ExpertRng& rng, CardCell* rest, Hidden& h) {
    const int first = d.other_now;
    h.pack_n = d.unseen_n - first;
    for (int i = h.pack_n - 1; i > 0; --i) {
        const int j = rng.below(i + 1);
        const CardCell c = rest[first + i];
        rest[first + i] = rest[first + j];
        rest[first + j] = c;
    }
    for (int i = 0; i < h.pack_n; ++i) h.pack[i] = rest[first + i];
}

// Replays the deal on the proposed cards; false at the first thing seen that
// they cannot give.
bool agrees(const SeatView& v, const Deal& d, const CardCell* slot, OtherModel model, CardSet& hand) {
    const int me = v.seat, other = 1 - v.seat;
    hand = CardSet{};
    int next_slot = 0;
    for (int j = 0; j < d.steps; ++j) {
        const Step& s = d.step[j];
        for (int k = 0; k < s.dealt; ++k) append(hand, slot[next_slot++]);
        if (hand.n != s.mine.n) return false;
        const int kmax = hand.n;
        // The first four cards each held no special hand, or they were dealt again.
        if (j == 0 && qorv_code(hand.cell, kmax, v.trump) != 0) return false;
        QorvPlay q{0, 0};
        if (kmax >= 3) {
            CardSet mine = s.mine;
            const i16 my_code = qorv_code(mine.cell, kmax, v.trump);
            const i16 other_code = qorv_code(hand.cell, kmax, v.trump);
            if (s.due == me) q = my_code != 0 ? QorvPlay{me, my_code} : QorvPlay{other, other_code};
            else q = other_code != 0 ? QorvPlay{other, other_code} : QorvPlay{me, my_code};
        }
        if (q.code != 0 && (s.leader != q.side || s.qorv != q.code)) return false;
        if (q.code == 0 && s.qorv != 0) return false;
        if (s.leader < 0) break;  // this seat leads now

        CardSet kept;
        if (s.leader == other && s.qorv != 0) {
            CardSet laid = hand;
            laid.n = s.qorv;
            if (!same_cells(laid, s.led)) return false;
            kept = CardSet{};
            if (s.qorv == 3 && hand.n == 4) append(kept, hand.cell[3]);
        } else if (s.leader == other) {
            if (model == OtherModel::Classic) {
                const LeadChoice c = choose_lead(hand, v.trump, s.kolvo == 0, s.mine);
                if (!same_set(c.laid, s.led)) return false;
                kept = c.kept;
            } else if (!without(hand, s.led, kept) || !one_suit(s.led.cell, s.led.n)) {
                return false;
            }
        } else {
            if (j + 1 == d.steps) break;  // this seat answers now: nothing more was seen
            if (model == OtherModel::Classic) {
                const AnswerChoice c = choose_answer(s.led, hand, v.trump, s.kolvo == 0);
                if (other == 1) {
                    if (!same_cells(c.laid, s.answer)) return false;
                    kept = c.kept;
                } else if (!same_set(c.laid, s.answer) || !without(hand, s.answer, kept)) {
                    return false;
                }
            } else if (!without(hand, s.answer, kept)) {
                return false;
            }
        }
        hand = kept;
    }
    return hand.n == d.other_now;
}

}  // namespace

Belief sample_hidden(const SeatView& view, OtherModel model, SampleBudget budget, ExpertRng& rng) {
    Belief b;
    const Deal d = read_deal(view);
    CardCell slot[36], rest[36];
    Hidden h{};
    // Rules alone once the classic filter has kept nothing: the choices seen
    // were then not the classic rules', or too rare to meet by chance.
    for (int pass = 0; pass < 2 && b.hidden.empty(); ++pass) {
        const OtherModel m = pass == 0 ? model : OtherModel::Unknown;
        if (pass == 1 && model == OtherModel::Unknown) break;
        for (int p = 0; p < budget.proposals && static_cast<int>(b.hidden.size()) < budget.samples; ++p) {
            ++b.proposals;
            if (budget.step != nullptr && p % 256 == 255) budget.step();
            if (!propose(d, rng, slot, rest)) continue;
            if (!agrees(view, d, slot, m, h.other)) continue;
            shuffle_pack_of(d, rng, rest, h);
            if (pass == 0) ++b.kept;
            b.hidden.push_back(h);
        }
    }
    return b;
}

bool agrees_with(const SeatView& view, OtherModel model, const CardCell* dealt, int n) {
    const Deal d = read_deal(view);
    if (n != d.slots) return false;
    CardSet hand;
    return agrees(view, d, dealt, model, hand);
}
