#include "expert/belief.h"

#include <cmath>
#include <utility>

#include "opponent/choose.h"
#include "rules/play.h"
#include "rules/scoring.h"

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
    d.unseen_n = cards_in(v.unseen(), d.unseen);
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

// The pack of an arrangement: the n cards, in a uniformly random order.
void shuffle_into_pack(CardCell* cards, int n, ExpertRng& rng, Hidden& h) {
    for (int i = n - 1; i > 0; --i) std::swap(cards[i], cards[rng.below(i + 1)]);
    h.pack_n = n;
    for (int i = 0; i < n; ++i) h.pack[i] = cards[i];
}

// The pack of an agreeing proposal: the unseen cards not in the other hand.
void shuffle_pack_of(const Deal& d, ExpertRng& rng, CardCell* rest, Hidden& h) {
    shuffle_into_pack(rest + d.other_now, d.unseen_n - d.other_now, rng, h);
}

// How plausible a person's choices are on a sampled hand. Each lead or
// answer is taken as a sound player's with probability 1 - e and as any
// legal choice alike with e; a few rates e, from a careful player to one who
// plays anyhow, are weighed alike before the deal, and the choices seen
// shift the weight between them, so no way of playing is ever ruled out.
constexpr double CARELESS[] = {0.1, 0.4, 1.0};
constexpr int RATES = sizeof CARELESS / sizeof CARELESS[0];

struct Plausibility {
    double likelihood[RATES] = {1.0, 1.0, 1.0};
    // A choice that a sound player makes with probability `sound`, among
    // `choices` legal ones.
    void seen(double sound, int choices) {
        for (int e = 0; e < RATES; ++e)
            likelihood[e] *= (1 - CARELESS[e]) * sound + CARELESS[e] / choices;
    }
    double weight() const {
        double w = 0;
        for (double l : likelihood) w += l;
        return w / RATES;
    }
};

// Sound play, two ways: the classic rules (one sound player, known exactly)
// and a cheap judgement of each choice by what it wins, loses and spends,
// taken the more often the better it looks (weights e^(score / 4)).
constexpr int SCORE_SPAN = 256;
double softness(int score) {
    static const auto table = [] {
        std::vector<double> t(2 * SCORE_SPAN + 1);
        for (int s = -SCORE_SPAN; s <= SCORE_SPAN; ++s) t[static_cast<std::size_t>(s + SCORE_SPAN)] = std::exp(s / 4.0);
        return t;
    }();
    if (score < -SCORE_SPAN) score = -SCORE_SPAN;
    if (score > SCORE_SPAN) score = SCORE_SPAN;
    return table[static_cast<std::size_t>(score + SCORE_SPAN)];
}

// What a card is worth to keep: its points, and a trump more for what it beats.
int keep_value(CardCell c, i16 trump) { return CardScore(c.rank) + (c.suit == trump ? 6 + c.rank : 0); }

CardSet cells_of(const CardSet& hand, unsigned cells) {
    CardSet s{};
    for (int i = 0; i < hand.n; ++i)
        if (cells >> i & 1) append(s, hand.cell[i]);
    return s;
}

// A lead gives the other side the chance to take its points: the less it
// risks, the sounder.
int lead_score(const CardSet& laid, i16 trump) {
    int s = 0;
    for (int i = 0; i < laid.n; ++i) s -= keep_value(laid.cell[i], trump);
    return s;
}

// An answer that beats takes the trick's points for the trumps it spends;
// one that does not gives them away, and spends nothing it need not.
int answer_score(const CardSet& led, const CardSet& laid, i16 trump) {
    int points = 0, spent = 0;
    for (int i = 0; i < led.n; ++i) points += CardScore(led.cell[i].rank);
    for (int i = 0; i < laid.n; ++i) {
        points += CardScore(laid.cell[i].rank);
        if (laid.cell[i].suit == trump) spent += 6 + laid.cell[i].rank;
    }
    return (human_answer(led, laid, trump).beats ? points : -points) - spent;
}

// The other side's lead `led` from `hand`, seen as a person's choice.
void judge_lead(Plausibility& p, const CardSet& hand, const CardSet& led, i16 trump, bool pack_empty,
                const CardSet& mine) {
    const CardMask seen = mask_of(led);
    int choices = 0;
    double total = 0, chosen = 0;
    for (i16 suit = 0; suit < 4; ++suit) {
        unsigned cells = 0;
        for (int i = 0; i < hand.n; ++i)
            if (hand.cell[i].suit == suit) cells |= 1u << i;
        for (unsigned sub = cells; sub != 0; sub = (sub - 1) & cells) {
            const CardSet laid = cells_of(hand, sub);
            const double w = softness(lead_score(laid, trump));
            ++choices;
            total += w;
            if (mask_of(laid) == seen) chosen = w;
        }
    }
    const bool classic = mask_of(choose_lead(hand, trump, pack_empty, mine).laid) == seen;
    p.seen(0.5 * (classic ? 1.0 : 0.0) + 0.5 * chosen / total, choices);
}

// The other side's answer `answer` to `led` from `hand`, seen the same way.
void judge_answer(Plausibility& p, const CardSet& hand, const CardSet& led, const CardSet& answer, i16 trump,
                  bool pack_empty) {
    const CardMask seen = mask_of(answer);
    int choices = 0;
    double total = 0, chosen = 0;
    for (unsigned cells = 1; cells < (1u << hand.n); ++cells) {
        if (__builtin_popcount(cells) != led.n) continue;
        const CardSet laid = cells_of(hand, cells);
        const double w = softness(answer_score(led, laid, trump));
        ++choices;
        total += w;
        if (mask_of(laid) == seen) chosen = w;
    }
    const bool classic = mask_of(choose_answer(led, hand, trump, pack_empty).laid) == seen;
    p.seen(0.5 * (classic ? 1.0 : 0.0) + 0.5 * chosen / total, choices);
}

// Replays the deal on the proposed cards; false at the first thing seen that
// they cannot give.
// With the Person model the rules alone decide, and `plausible` weighs the
// other side's choices on the proposed cards.
bool agrees(const SeatView& v, const Deal& d, const CardCell* slot, OtherModel model, CardSet& hand,
            Plausibility* plausible = nullptr) {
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
            } else if (plausible) {
                judge_lead(*plausible, hand, s.led, v.trump, s.kolvo == 0, s.mine);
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
            } else if (plausible) {
                judge_answer(*plausible, hand, s.led, s.answer, v.trump, s.kolvo == 0);
            }
        }
        hand = kept;
    }
    return hand.n == d.other_now;
}

std::array<CardCell, 36> dealt_of(const CardCell* slot, int n) {
    std::array<CardCell, 36> a{};
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = slot[i];
    return a;
}

bool same_trick(const SeenTrick& a, const SeenTrick& b) {
    return a.leader == b.leader && a.qorv == b.qorv && same_cells(a.led, b.led) && same_cells(a.answer, b.answer) &&
           a.taker == b.taker && a.kolvo == b.kolvo && same_cells(a.own_hand, b.own_hand);
}

// True when `now` is a later turn (or the same one) of the deal `was` saw:
// what `was` saw is the start of what `now` sees.
bool follows(const SeatView& was, const SeatView& now) {
    if (was.seat != now.seat || was.trump != now.trump || was.first_lead != now.first_lead ||
        was.penalty[0] != now.penalty[0] || was.penalty[1] != now.penalty[1] || was.koef != now.koef ||
        now.tricks < was.tricks || now.kolvo > was.kolvo)
        return false;
    for (int i = 0; i < was.tricks; ++i)
        if (!same_trick(was.trick[i], now.trick[i])) return false;
    if (now.tricks == was.tricks)
        return was.leading == now.leading && same_cells(was.hand, now.hand) && same_cells(was.led, now.led);
    // The trick of the last turn: the same hand, and the same lead to answer.
    const SeenTrick& t = now.trick[was.tricks];
    if (!same_cells(t.own_hand, was.hand)) return false;
    return was.leading ? t.leader == was.seat : t.leader != was.seat && same_cells(t.led, was.led);
}

// Where an arrangement of the last turn leads on: each of the other side's
// slots dealt since is tried this many times over, from the cards it can have
// been given, so that an arrangement that agrees with the new choices more
// often has more children, in the share it has of the new belief.
constexpr int CARRY_TRIES = 8;

// The arrangements of `last` that still agree: each keeps the cards it had
// dealt the other side and is dealt the rest of its slots from the cards that
// side can have been given since, uniformly, as the pack would; the pack is
// then shuffled anew. What is kept agrees with everything seen, as a fresh
// draw that the filter kept does.
void carry_on(const SeatView& v, const Deal& d, const Belief& last, const SampleBudget& budget, ExpertRng& rng,
              Belief& b) {
    const int samples = budget.samples;
    const CardMask unseen = v.unseen();
    CardMask could = unseen;  // what the other side's slots may hold
    for (int i = 0; i < d.laid_n; ++i) could |= card_bit(d.other_laid[i]);
    // The arrangements whose cards dealt so far still fit, with the cards
    // left to deal their new slots from.
    struct Start {
        const std::array<CardCell, 36>* dealt;
        CardCell pool[36];
        int pool_n;
    };
    std::vector<Start> starts;
    const int fresh = d.slots - last.slots;
    for (const std::array<CardCell, 36>& was : last.dealt) {
        CardMask held = 0;
        bool fits = true;
        for (int i = 0; i < last.slots && fits; ++i) {
            const CardMask bit = card_bit(was[static_cast<std::size_t>(i)]);
            fits = (could & bit) != 0;
            held |= bit;
        }
        if (!fits) continue;
        Start s{&was, {}, 0};
        s.pool_n = cards_in(could & ~held, s.pool);
        if (s.pool_n >= fresh) starts.push_back(s);
    }
    CardCell slot[36], rest[36];
    Hidden h{};
    // Round by round over the arrangements, so that the samples wanted are
    // shared among them all when they are enough to fill it.
    const int tries = fresh > 0 ? CARRY_TRIES : 1;
    for (int round = 0; round < tries && b.kept < samples; ++round)
        for (Start& s : starts) {
            if (b.kept >= samples) break;
            if (budget.step != nullptr && b.proposals % 256 == 255) budget.step();
            ++b.proposals;
            for (int i = 0; i < last.slots; ++i) slot[i] = (*s.dealt)[static_cast<std::size_t>(i)];
            for (int k = last.slots, r = 0; k < d.slots; ++k, ++r) {
                const int j = r + rng.below(s.pool_n - r);
                std::swap(s.pool[r], s.pool[j]);
                slot[k] = s.pool[r];
            }
            if (!agrees(v, d, slot, OtherModel::Classic, h.other)) continue;
            // The pack: the unseen cards not in the other hand.
            shuffle_into_pack(rest, cards_in(unseen & ~mask_of(h.other), rest), rng, h);
            ++b.kept;
            ++b.carried;
            b.dealt.push_back(dealt_of(slot, d.slots));
            b.hidden.push_back(h);
            b.weight.push_back(1.0);
        }
}

}  // namespace

namespace {

// Against a person, half the arrangements come from those on which the
// classic rules choose all that was seen (found as the Classic model finds
// them, where there are any) and the rest from all the rules allow. Each is
// weighted by its plausibility over the odds the two draws together give it
// against a draw from the rules alone, so that the weights stay those of
// the rules alone: a player who plays the classic rules is followed as
// closely as the Classic model follows him, and any other is not misread.
Belief sample_person(const SeatView& view, const Deal& d, SampleBudget budget, ExpertRng& rng) {
    Belief b;
    CardCell slot[36], rest[36];
    Hidden h{};
    std::vector<double> plausible_of;
    std::vector<bool> classic_of;
    long drawn[2] = {0, 0}, found[2] = {0, 0};  // by pass: 0 the classic rules', 1 the rules'
    for (int pass = 0; pass < 2; ++pass) {
        const OtherModel m = pass == 0 ? OtherModel::Classic : OtherModel::Unknown;
        const int wanted = pass == 0 ? budget.samples / 2 : budget.samples;
        // The classic rules' draw takes a quarter of the proposals at most:
        // against anyone else it finds little.
        const int limit = pass == 0 ? budget.proposals / 4 : budget.proposals;
        for (int p = 0; b.proposals < limit && static_cast<int>(b.hidden.size()) < wanted; ++p) {
            ++b.proposals;
            ++drawn[pass];
            if (budget.step != nullptr && p % 256 == 255) budget.step();
            if (!propose(d, rng, slot, rest)) continue;
            if (!agrees(view, d, slot, m, h.other)) continue;
            ++found[pass];
            CardSet scratch;  // h.other stays the hand as the draw's own model leaves it
            Plausibility plausible;
            (void)agrees(view, d, slot, OtherModel::Person, scratch, &plausible);
            plausible_of.push_back(plausible.weight());
            classic_of.push_back(pass == 0 || agrees(view, d, slot, OtherModel::Classic, scratch));
            shuffle_pack_of(d, rng, rest, h);
            ++b.kept;
            b.hidden.push_back(h);
        }
    }
    // The share of the rules' arrangements that the classic rules agree with.
    const double rules_rate = drawn[1] > 0 ? static_cast<double>(found[1]) / static_cast<double>(drawn[1]) : 0;
    const double classic_rate = drawn[0] > 0 ? static_cast<double>(found[0]) / static_cast<double>(drawn[0]) : 0;
    const double share = rules_rate > 0 ? classic_rate / rules_rate : 0;
    const double n = static_cast<double>(found[0] + found[1]);
    const double from_classic = n > 0 ? static_cast<double>(found[0]) / n : 0;
    b.weight.resize(b.hidden.size());
    for (std::size_t i = 0; i < b.hidden.size(); ++i) {
        // Without a draw from the rules the odds are unknown: the
        // plausibility alone then.
        const double odds = share > 0 ? (1 - from_classic) + (classic_of[i] ? from_classic / share : 0) : 1;
        b.weight[i] = plausible_of[i] / odds;
    }
    return b;
}

}  // namespace

Belief sample_hidden(const SeatView& view, OtherModel model, SampleBudget budget, ExpertRng& rng,
                     const Belief* last) {
    if (model == OtherModel::Person) return sample_person(view, read_deal(view), budget, rng);
    Belief b;
    const Deal d = read_deal(view);
    CardCell slot[36], rest[36];
    Hidden h{};
    if (model == OtherModel::Classic) {
        b.slots = d.slots;
        b.seen = view;
        if (last != nullptr && last->slots <= d.slots && follows(last->seen, view))
            carry_on(view, d, *last, budget, rng, b);
        // The fresh draws fill what is missing, with its share of the proposals.
        budget.proposals = static_cast<int>(static_cast<long long>(budget.proposals) *
                                            (budget.samples - b.kept) / budget.samples);
    }
    // Rules alone once the classic filter has kept nothing: the choices seen
    // were then not the classic rules', or too rare to meet by chance.
    for (int pass = 0; pass < 2 && (pass == 0 || b.hidden.empty()); ++pass) {
        const OtherModel m = pass == 0 ? model : OtherModel::Unknown;
        if (pass == 1 && model != OtherModel::Classic) break;
        for (int p = 0; p < budget.proposals && static_cast<int>(b.hidden.size()) < budget.samples; ++p) {
            ++b.proposals;
            if (budget.step != nullptr && p % 256 == 255) budget.step();
            if (!propose(d, rng, slot, rest)) continue;
            if (!agrees(view, d, slot, m, h.other)) continue;
            shuffle_pack_of(d, rng, rest, h);
            if (pass == 0) {
                ++b.kept;
                if (model == OtherModel::Classic) b.dealt.push_back(dealt_of(slot, d.slots));
            }
            b.hidden.push_back(h);
            b.weight.push_back(1.0);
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

double person_weight(const SeatView& view, const CardCell* dealt, int n) {
    const Deal d = read_deal(view);
    if (n != d.slots) return 0;
    CardSet hand;
    Plausibility plausible;
    return agrees(view, d, dealt, OtherModel::Person, hand, &plausible) ? plausible.weight() : 0;
}
