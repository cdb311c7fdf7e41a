// The expert chooses from what its seat may know: the hidden cards dealt
// otherwise give the same move; and every move it makes keeps the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "expert/expert.h"
#include "opponent/match.h"
#include "rules/play.h"

namespace {

// Stops a match at the n-th turn of `seat`, leaving the table as it stands.
struct Pause {
    bool leading;
};
struct PauseAt : Policy {
    int turn;
    Move lead(const SeatView& v) override {
        if (turn-- == 0) throw Pause{true};
        return ClassicPolicy().lead(v);
    }
    Move answer(const SeatView& v) override {
        if (turn-- == 0) throw Pause{false};
        return ClassicPolicy().answer(v);
    }
};

bool same_move(const Move& a, const Move& b) {
    auto cells = [](const CardSet& s) {
        std::vector<int> v;
        for (int i = 0; i < s.n; ++i) v.push_back(s.cell[i].rank * 4 + s.cell[i].suit);
        return v;
    };
    return cells(a.laid) == cells(b.laid) && cells(a.kept) == cells(b.kept);
}

// The other hand and the pack dealt again among themselves: the same cards
// the seat has not seen, in other places.
void deal_hidden_again(TableData& d, int seat, std::uint32_t seed) {
    CardCell* other = seat == 0 ? d.mycards : d.yourcards;
    int held = 0;
    while (held < 4 && other[held].rank != -1) ++held;
    std::vector<CardCell> hidden(other, other + held);
    std::vector<PackNode*> pack;
    for (PackNode* p = d.pack; p != nullptr && static_cast<int>(pack.size()) < d.kolvo; p = p->next) {
        pack.push_back(p);
        hidden.push_back(CardCell{p->rank, p->suit});
    }
    Lcg rng{seed};
    for (std::size_t i = hidden.size(); i > 1; --i) std::swap(hidden[i - 1], hidden[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
    for (int i = 0; i < held; ++i) other[i] = hidden[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < pack.size(); ++k) {
        pack[k]->rank = static_cast<std::int8_t>(hidden[static_cast<std::size_t>(held) + k].rank);
        pack[k]->suit = static_cast<std::int8_t>(hidden[static_cast<std::size_t>(held) + k].suit);
    }
}

TEST(Expert, ChoosesTheSameWhateverTheHiddenCardsAre) {
    int checked = 0, moved = 0;
    for (int seat = 0; seat < 2; ++seat) {
        for (int turn = 0; turn < 60; turn += 3) {
            PauseAt pause;
            pause.turn = turn;
            ClassicPolicy classic;
            Policy* seats[2];
            seats[seat] = &pause;
            seats[1 - seat] = &classic;
            TableData d;
            TableRef t = d.table();
            Lcg rng{static_cast<std::uint32_t>(500 + turn)};
            bool leading = false;
            try {
                for (int m = 0; m < 3; ++m) play_match(t, seats, rng);
                continue;  // no such turn in these matches
            } catch (const Pause& p) {
                leading = p.leading;
            }
            const SeatView seen = seat_view(t, seat, leading);
            TableData other;
            other.copy_from(d);
            deal_hidden_again(other, seat, static_cast<std::uint32_t>(turn + 1));
            const SeatView seen_again = seat_view(other.table(), seat, leading);
            const CardCell* was = seat == 0 ? d.mycards : d.yourcards;
            const CardCell* now = seat == 0 ? other.mycards : other.yourcards;
            for (int i = 0; i < 4; ++i)
                if (was[i].rank != now[i].rank || was[i].suit != now[i].suit) {
                    ++moved;
                    break;
                }

            for (OtherModel model : {OtherModel::Classic, OtherModel::Unknown, OtherModel::Person}) {
                ExpertPolicy a(77, model, ExpertBudget{24, 2000}), b(77, model, ExpertBudget{24, 2000});
                const Move ma = leading ? a.lead(seen) : a.answer(seen);
                const Move mb = leading ? b.lead(seen_again) : b.answer(seen_again);
                EXPECT_TRUE(same_move(ma, mb)) << "seat " << seat << " turn " << turn;
            }
            const Move ca = leading ? classic.lead(seen) : classic.answer(seen);
            const Move cb = leading ? classic.lead(seen_again) : classic.answer(seen_again);
            EXPECT_TRUE(same_move(ca, cb)) << "classic, seat " << seat << " turn " << turn;
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
    EXPECT_GT(moved, checked / 2);  // the other hand did change in most
}

// `matches` whole matches of `policy` in `seat` against the classic computer.
void play_against_classic(Policy& policy, int seat, std::uint32_t seed, int matches) {
    ClassicPolicy classic;
    Policy* seats[2];
    seats[seat] = &policy;
    seats[1 - seat] = &classic;
    TableData d;
    TableRef t = d.table();
    Lcg rng{seed};
    for (int m = 0; m < matches; ++m) play_match(t, seats, rng);
}

// Whole matches of the expert against the classic computer, in either seat:
// play_match refuses any move that breaks the rules (IllegalMove).
TEST(Expert, KeepsTheRulesInEitherSeat) {
    for (OtherModel model : {OtherModel::Classic, OtherModel::Person}) {
        for (int seat = 0; seat < 2; ++seat) {
            ExpertPolicy expert(5, model, ExpertBudget{16, 1000});
            EXPECT_NO_THROW(play_against_classic(expert, seat, 99, 4)) << "seat " << seat;
        }
    }
}

TEST(Expert, CandidatesAreEveryLegalMove) {
    SeatView v{};
    v.trump = 0;
    v.leading = true;
    // The ace and ten of suit 1, a queen of suit 2, a six of suit 3.
    v.hand = take_cells(std::vector<CardCell>{{8, 1}, {5, 2}, {7, 1}, {0, 3}}.data(), 4);
    Move c[64];
    EXPECT_EQ(lead_candidates(v, c), 3 + 1 + 1);  // every non-empty set of one suit
    v.leading = false;
    v.led = take_cells(std::vector<CardCell>{{3, 1}, {6, 1}}.data(), 2);
    const int n = answer_candidates(v, c);
    EXPECT_EQ(n, 6);  // every two of the four
    // The nine and king of suit 1 against the ace and ten: laid in the order
    // that pairs them, the ten on the nine and the ace on the king, not in
    // hand order; the queen and the six stay in hand order behind.
    int paired = 0;
    for (int k = 0; k < n; ++k) {
        const CardSet& l = c[k].laid;
        if (l.cell[0].rank == 7 && l.cell[0].suit == 1 && l.cell[1].rank == 8 && l.cell[1].suit == 1) {
            ++paired;
            EXPECT_EQ(c[k].kept.cell[0].rank, 5);
            EXPECT_EQ(c[k].kept.cell[1].rank, 0);
        }
    }
    EXPECT_EQ(paired, 1);
}

// Against a special hand of mixed suits the human's seat pairs its cards by
// its fixed rule; the computer's seat lays them in an order that beats when
// there is one. The four tens of suits 2, 1, 0 and 3 (trump 3) against the
// ace and king of trumps and the aces of suits 2 and 1: the human's rule puts
// the trump ace on the ten of suit 0 and finds nothing for the trump ten.
TEST(Expert, TheComputersSeatAnswersASpecialHandInAnOrderThatBeats) {
    SeatView v{};
    v.trump = 3;
    v.leading = false;
    v.lead_qorv = 4;
    v.led = take_cells(std::vector<CardCell>{{7, 2}, {7, 1}, {7, 0}, {7, 3}}.data(), 4);
    v.hand = take_cells(std::vector<CardCell>{{8, 3}, {6, 3}, {8, 2}, {8, 1}}.data(), 4);
    Move c[64];
    for (int seat = 0; seat < 2; ++seat) {
        v.seat = seat;
        ASSERT_EQ(answer_candidates(v, c), 1);
        EXPECT_EQ(answer_beats(v.led.cell, c[0].laid.cell, 4, v.trump), seat == 1) << "seat " << seat;
        EXPECT_EQ(mask_of(c[0].laid), mask_of(v.hand));
    }
}

}  // namespace

// The hooks a decision calls while it takes its time (the game's window
// takes its events there): every decision that weighs moves begins and ends
// once, steps in between, and chooses as it would without them; a step that
// ends the program (the window closed) still ends the decision.
namespace hooked {
int begun = 0, stepped = 0, ended = 0, steps_at_begin = 0, throw_at = -1;
void begin() {
    ++begun;
    steps_at_begin = stepped;
}
void step() {
    EXPECT_EQ(begun, ended + 1) << "a step outside a decision";
    if (stepped++ == throw_at) throw Pause{true};
}
void end() { ++ended; }
}  // namespace hooked

// Lays what the expert chooses and keeps every move, with the steps each took.
struct Recording : Policy {
    ExpertPolicy& expert;
    std::vector<Move> moves;
    std::vector<int> steps;
    explicit Recording(ExpertPolicy& e) : expert(e) {}
    Move lead(const SeatView& v) override { return keep(expert.lead(v)); }
    Move answer(const SeatView& v) override { return keep(expert.answer(v)); }
    Move keep(const Move& m) {
        moves.push_back(m);
        steps.push_back(hooked::stepped - hooked::steps_at_begin);
        return m;
    }
};

std::vector<Move> play_recorded(ExpertPolicy& expert, int seat, std::vector<int>* steps = nullptr) {
    Recording rec(expert);
    play_against_classic(rec, seat, 31, 2);
    if (steps) *steps = rec.steps;
    return rec.moves;
}

TEST(Expert, WorkHooksSurroundEveryDecisionAndChangeNoChoice) {
    for (OtherModel model : {OtherModel::Classic, OtherModel::Unknown, OtherModel::Person}) {
        for (int seat = 0; seat < 2; ++seat) {
            SCOPED_TRACE(seat);
            hooked::begun = hooked::stepped = hooked::ended = 0;
            ExpertPolicy plain(9, model, ExpertBudget{32, 3000});
            ExpertPolicy hooks(9, model, ExpertBudget{32, 3000});
            hooks.set_work_hooks(WorkHooks{hooked::begin, hooked::step, hooked::end});
            const std::vector<Move> without = play_recorded(plain, seat);
            EXPECT_EQ(hooked::begun, 0);
            std::vector<int> steps;
            const std::vector<Move> with = play_recorded(hooks, seat, &steps);
            ASSERT_EQ(without.size(), with.size());
            for (std::size_t i = 0; i < with.size(); ++i) EXPECT_TRUE(same_move(without[i], with[i])) << i;
            EXPECT_GT(hooked::begun, static_cast<int>(with.size()) / 2);  // a turn of one legal move is no decision
            EXPECT_EQ(hooked::ended, hooked::begun);
            // A decision steps at least once for each deal it plays out.
            EXPECT_GE(*std::max_element(steps.begin(), steps.end()), 32);
        }
    }
}

TEST(Expert, ADecisionCutShortByItsStepStillEnds) {
    hooked::begun = hooked::stepped = hooked::ended = 0;
    hooked::throw_at = 5;
    ExpertPolicy expert(9, OtherModel::Unknown, ExpertBudget{32, 3000});
    expert.set_work_hooks(WorkHooks{hooked::begin, hooked::step, hooked::end});
    EXPECT_THROW(play_recorded(expert, 1), Pause);
    hooked::throw_at = -1;
    EXPECT_EQ(hooked::begun, 1);
    EXPECT_EQ(hooked::ended, 1);
}
