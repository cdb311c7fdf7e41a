#include "expert/expert.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "expert/match_value.h"
#include "opponent/match.h"
#include "rules/play.h"
#include "rules/scoring.h"

namespace {

constexpr int MAX_CANDIDATES = 64;

Move split(const CardSet& hand, unsigned cells) {
    Move m{};
    for (int i = 0; i < hand.n; ++i) append(cells >> i & 1 ? m.laid : m.kept, hand.cell[i]);
    return m;
}

// The table of one arrangement of the hidden cards, at the seat's turn.
void set_table(TableData& d, const SeatView& v, const Hidden& h) {
    TableRef t = d.table();
    const int me = v.seat, other = 1 - v.seat;
    t.trump = v.trump;
    t.kolvo = v.kolvo;
    t.kmax = static_cast<i16>(v.hand.n);
    t.move = static_cast<i16>(v.leading ? me : other);
    t.ourk = static_cast<i16>(v.leading ? v.hand.n : v.hand.n - v.led.n);
    t.yourscore = v.score[0];
    t.myscore = v.score[1];
    t.yn = v.penalty[0];
    t.mn = v.penalty[1];
    t.koef = v.koef;
    t.firstmove = v.first_lead;
    put_cells(v.hand, me == 0 ? t.yourcards : t.mycards);
    put_cells(h.other, other == 0 ? t.yourcards : t.mycards);
    put_cells(v.leading ? CardSet{} : v.led, other == 0 ? t.yourmove : t.mymove);
    put_cells(CardSet{}, me == 0 ? t.yourmove : t.mymove);
    t.log.n = 0;
    t.log.current = TrickRecord{};
    t.log.current.leader = static_cast<i16>(t.move);
    for (int i = 0; i < h.pack_n; ++i)
        d.nodes[i] = PackNode{static_cast<std::int8_t>(h.pack[i].rank),
                              static_cast<std::int8_t>(h.pack[i].suit),
                              i + 1 < h.pack_n ? &d.nodes[i + 1] : nullptr};
    t.pack = h.pack_n > 0 ? &d.nodes[0] : nullptr;
}

// What the end of the deal is worth to `seat`: its chance of the match, and
// a little for the card points, which split the moves the match does not.
double worth(const TableRef& t, int seat) {
    const int own = seat == 0 ? t.yn : t.mn, other = seat == 0 ? t.mn : t.yn;
    const int own_points = seat == 0 ? t.yourscore : t.myscore;
    const int other_points = seat == 0 ? t.myscore : t.yourscore;
    return match_value(own, other, t.koef) + 1e-3 * (own_points - other_points);
}

// Near the end of the pack little is hidden but the order of the other hand
// and of the last cards to deal, and the classic rules have no chance in
// them: the rest of the deal is searched whole on each arrangement, this
// seat taking its best move at every turn.
class Endgame {
public:
    explicit Endgame(int me) : me_(me) {}

    // The worth of the deal from the start of a trick, best play by `me`.
    double from_trick(TableData& d) {
        TableRef t = d.table();
        if (deal_over(t)) {
            score_deal(t);
            return worth(t, me_);
        }
        (void)deal_pairs(t);  // the last cards of the pack, if any; sets kmax
        if (t.kmax >= 3) {
            const QorvPlay q = find_qorv(t);
            if (q.code != 0) {
                lay_qorv(t, q);
                return answered(d, 1 - q.side);
            }
        }
        if (t.move != me_) {
            lay_lead_move(t, classic_.lead(seat_view(t, t.move, true, false)));
            return answered(d, me_);
        }
        Move c[MAX_CANDIDATES];
        const int n = lead_candidates(seat_view(t, me_, true, false), c);
        double best = -1;
        for (int k = 0; k < n; ++k) {
            TableData next;
            next.copy_from(d);
            TableRef nt = next.table();
            lay_lead_move(nt, c[k]);
            const double v = answered(next, 1 - me_);
            if (v > best) best = v;
        }
        return best;
    }

    // The worth from a lead on the table, answered by `side`.
    double answered(TableData& d, int side) {
        TableRef t = d.table();
        if (side != me_) {
            play_answer_move(t, side, classic_.answer(seat_view(t, side, false, false)));
            return from_trick(d);
        }
        Move c[MAX_CANDIDATES];
        const int n = answer_candidates(seat_view(t, me_, false, false), c);
        double best = -1;
        for (int k = 0; k < n; ++k) {
            TableData next;
            next.copy_from(d);
            TableRef nt = next.table();
            play_answer_move(nt, me_, c[k]);
            const double v = from_trick(next);
            if (v > best) best = v;
        }
        return best;
    }

private:
    int me_;
    ClassicPolicy classic_;
};

// Puts `laid` in an order in which each card beats the led card it stands
// against, when there is one; otherwise leaves it as it is.
void beating_order(const CardSet& led, CardSet& laid, i16 trump) {
    int order[4] = {0, 1, 2, 3};
    do {
        CardCell tried[4];
        for (int i = 0; i < laid.n; ++i) tried[i] = laid.cell[order[i]];
        if (answer_beats(led.cell, tried, laid.n, trump)) {
            for (int i = 0; i < laid.n; ++i) laid.cell[i] = tried[i];
            return;
        }
    } while (std::next_permutation(order, order + laid.n));
}

bool same_hand(const CardSet& a, const CardSet& b) {
    if (a.n != b.n) return false;
    for (int i = 0; i < a.n; ++i)
        if (a.cell[i].rank != b.cell[i].rank || a.cell[i].suit != b.cell[i].suit) return false;
    return true;
}

bool same_arrangement(const Hidden& a, const Hidden& b) {
    if (a.pack_n != b.pack_n || !same_hand(a.other, b.other)) return false;
    for (int i = 0; i < a.pack_n; ++i)
        if (a.pack[i].rank != b.pack[i].rank || a.pack[i].suit != b.pack[i].suit) return false;
    return true;
}

// With this many cards or fewer left in the pack the rest of the deal is
// searched on each arrangement instead of played out by the classic rules:
// one more give, so the tree stays small.
constexpr int SEARCH_PACK = 2;

// A person's arrangements are seldom drawn twice: at most this many are
// searched, drawn by their weights.
constexpr int SEARCHED_ARRANGEMENTS = 48;

// Systematic resampling: SEARCHED_ARRANGEMENTS draws, one offset apart, over
// the arrangements laid end to end by weight; each one kept as often as it
// was drawn (an unbiased draw, spread as evenly as the weights allow).
std::vector<std::pair<Hidden, double>> resampled(const std::vector<std::pair<Hidden, double>>& orders,
                                                 ExpertRng& rng) {
    double sum = 0;
    for (const auto& o : orders) sum += o.second;
    std::vector<std::pair<Hidden, double>> out;
    if (!(sum > 0)) return out;
    const double step = sum / SEARCHED_ARRANGEMENTS;
    double at = step * static_cast<double>(rng.below(1 << 20)) / (1 << 20);
    double edge = 0;
    int drawn = 0;
    for (const auto& o : orders) {
        edge += o.second;
        int times = 0;
        while (drawn < SEARCHED_ARRANGEMENTS && at < edge) {
            ++times;
            ++drawn;
            at += step;
        }
        if (times > 0) out.emplace_back(o.first, times);
    }
    return out;
}

}  // namespace

int lead_candidates(const SeatView& v, Move* out) {
    int n = 0;
    for (i16 suit = 0; suit < 4; ++suit) {
        unsigned cells = 0;
        for (int i = 0; i < v.hand.n; ++i)
            if (v.hand.cell[i].suit == suit) cells |= 1u << i;
        // Every non-empty subset of the suit's cells.
        for (unsigned sub = cells; sub != 0; sub = (sub - 1) & cells) out[n++] = split(v.hand, sub);
    }
    return n;
}

int answer_candidates(const SeatView& v, Move* out) {
    int n = 0;
    for (unsigned cells = 1; cells < (1u << v.hand.n); ++cells) {
        if (__builtin_popcount(cells) != v.led.n) continue;
        Move m = split(v.hand, cells);
        const HumanAnswer paired = human_answer(v.led, m.laid, v.trump);
        m.laid = paired.laid;
        // The computer's seat lays its cards against the lead as it likes:
        // against a special hand of mixed suits the human's pairing may miss
        // an order that beats every card.
        if (v.seat == 1 && !paired.beats) beating_order(v.led, m.laid, v.trump);
        out[n++] = m;
    }
    return n;
}

ExpertPolicy::ExpertPolicy(std::uint64_t seed, OtherModel other, ExpertBudget budget)
    : rng_{seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull}, other_(other), budget_(budget) {
    if (rng_.state == 0) rng_.state = 1;
}

Move ExpertPolicy::lead(const SeatView& view) {
    Move c[MAX_CANDIDATES];
    return choose(view, c, lead_candidates(view, c));
}

Move ExpertPolicy::answer(const SeatView& view) {
    Move c[MAX_CANDIDATES];
    return choose(view, c, answer_candidates(view, c));
}

namespace {

// begin and end of WorkHooks around a decision, however it ends.
class Working {
public:
    explicit Working(const WorkHooks& hooks) : hooks_(hooks) {
        if (hooks_.begin != nullptr) hooks_.begin();
    }
    ~Working() {
        if (hooks_.end != nullptr) hooks_.end();
    }
    Working(const Working&) = delete;
    Working& operator=(const Working&) = delete;
    void step() const {
        if (hooks_.step != nullptr) hooks_.step();
    }

private:
    const WorkHooks& hooks_;
};

}  // namespace

Move ExpertPolicy::choose(const SeatView& v, const Move* c, int count) {
    if (count == 1) return c[0];
    const Working work(hooks_);
    belief_ = sample_hidden(v, other_, SampleBudget{budget_.samples, budget_.proposals, hooks_.step}, rng_, &belief_);
    const int me = v.seat;
    ClassicPolicy mine, theirs;
    Policy* seats[2];
    seats[me] = &mine;
    seats[1 - me] = &theirs;

    double total[MAX_CANDIDATES] = {};
    TableData d;
    if (v.kolvo <= SEARCH_PACK && other_ != OtherModel::Unknown && belief_.kept > 0) {
        // Each arrangement (the other hand's order, the pack's) once,
        // weighted by how often it was drawn and by its own weight.
        std::vector<std::pair<Hidden, double>> orders;
        for (std::size_t i = 0; i < belief_.hidden.size(); ++i) {
            const Hidden& h = belief_.hidden[i];
            bool found = false;
            for (auto& [seen, times] : orders)
                if (same_arrangement(seen, h)) {
                    times += belief_.weight[i];
                    found = true;
                    break;
                }
            if (!found) orders.emplace_back(h, belief_.weight[i]);
        }
        if (other_ == OtherModel::Person && static_cast<int>(orders.size()) > SEARCHED_ARRANGEMENTS)
            orders = resampled(orders, rng_);
        Endgame search(me);
        for (const auto& [h, times] : orders) {
            work.step();
            for (int k = 0; k < count; ++k) {
                set_table(d, v, h);
                TableRef t = d.table();
                double value;
                if (v.leading) {
                    lay_lead_move(t, c[k]);
                    value = search.answered(d, 1 - me);
                } else {
                    play_answer_move(t, me, c[k]);
                    value = search.from_trick(d);
                }
                total[k] += times * value;
            }
        }
        int best = 0;
        for (int k = 1; k < count; ++k)
            if (total[k] > total[best]) best = k;
        return c[best];
    }
    Lcg unused{1};  // no shuffle is left once the deal has begun
    for (std::size_t i = 0; i < belief_.hidden.size(); ++i) {
        const Hidden& h = belief_.hidden[i];
        work.step();
        for (int k = 0; k < count; ++k) {
            set_table(d, v, h);
            TableRef t = d.table();
            if (v.leading) play_lead_move(t, seats, c[k]);
            else play_answer_move(t, me, c[k]);
            play_tricks(t, seats, unused);
            score_deal(t);
            total[k] += belief_.weight[i] * worth(t, me);
        }
    }
    int best = 0;
    for (int k = 1; k < count; ++k)
        if (total[k] > total[best]) best = k;
    return c[best];
}
