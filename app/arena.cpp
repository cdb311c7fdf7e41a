/*
 * Plays the asked number of matches between two named policies and reduces them to a win rate,
 * points, decision times and, when wanted, a trace. In run_arena worker threads take match numbers
 * from a shared counter, and play_one plays each match with policies, a table and a generator of
 * its own. Every match has its own result slot, and the slots are merged in match order only after
 * the threads have joined, so the trace's order does not depend on which thread played what.
 * arena_json turns the merged result into text.
 */
#include "app/arena.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "expert/expert.h"
#include "opponent/match.h"
#include "opponent/random_policy.h"
#include "rules/scoring.h"
#include "state/trace.h"

namespace {

// Times every decision of the policy it wraps.
class Timed final : public Policy {
public:
    explicit Timed(std::unique_ptr<Policy> inner) : inner_(std::move(inner)) {}
    Move lead(const SeatView& v) override { return timed([&] { return inner_->lead(v); }); }
    Move answer(const SeatView& v) override { return timed([&] { return inner_->answer(v); }); }
    std::vector<float> ms;

private:
    // The time is stored only after f returns, so ms gets one entry per completed decision, leads
    // and answers together, in the order they were made. steady_clock is used because it never
    // steps back when the system time is changed.
    template <class F>
    Move timed(F f) {
        const auto start = std::chrono::steady_clock::now();
        Move m = f();
        ms.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
        return m;
    }
    std::unique_ptr<Policy> inner_;
};

// Each match's own seeds, from the arena's seed and the match's number.
std::uint32_t mix(std::uint64_t x) {
    // Without this addition 0 would stay 0 through the shifts and multiplications below, and 0
    // does occur: the player's input is 0 for seed 0 and match 0.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

std::unique_ptr<Policy> make_policy(const ArenaOptions& o, const std::string& name, const std::string& other,
                                    std::uint32_t seed) {
    if (name == "expert") {
        ExpertBudget budget;
        if (o.expert_samples > 0) {
            // The proposals must be scaled before samples is overwritten, because the number of
            // proposals per sample comes from the old count.
            budget.proposals = budget.proposals / budget.samples * o.expert_samples;
            budget.samples = o.expert_samples;
        }
        // Told who it faces, against the classic rules the expert knows how
        // the other seat chooses and against anything else only the rules;
        // as in the game it may instead take every other seat for a person.
        OtherModel model = other == "classic" ? OtherModel::Classic : OtherModel::Unknown;
        if (o.expert_model == "person") model = OtherModel::Person;
        if (o.expert_model == "rules") model = OtherModel::Unknown;
        return std::make_unique<ExpertPolicy>(seed, model, budget);
    }
    if (name == "random") return std::make_unique<RandomPolicy>(seed);
    // Any name other than the two above ends up here, so a misspelt one plays the classic rules
    // without complaint; known_policy is the test for names.
    return std::make_unique<ClassicPolicy>();
}

// The trace of one match, and its figures.
class MatchLog final : public MatchWatcher {
public:
    explicit MatchLog(bool trace) : trace_(trace) {}
    void shuffled(const TableRef& t) override { put(trace_line::shuffle(t.pack0)); }
    void deal_started(const TableRef& t) override { put(trace_line::deal_start(t.trump, t.move)); }
    void given(const TableRef& t, int redeals) override {
        put(trace_line::give(t.yourcards, t.mycards, t.kolvo, t.kmax, redeals));
    }
    void led(const TableRef& t, int side, i16 qorv) override {
        // Side 0 is the player's seat, whose cards are in yourmove; side 1 uses mymove. kmax -
        // ourk is the number of cards led, and an answer is logged with the same count.
        put(trace_line::lead(side, side == 0 ? t.yourmove : t.mymove, t.kmax - t.ourk, qorv));
    }
    void answered(const TableRef& t, int side, int taker) override {
        put(trace_line::answer(side, side == 0 ? t.yourmove : t.mymove, t.kmax - t.ourk, taker));
    }
    void trick_taken(const TableRef& t, int taker, i16 trick_points) override {
        put(trace_line::trick(taker, trick_points, t.yourscore, t.myscore));
    }
    // The figures are gathered whether or not a trace is kept. A negative score counts as 0 in the
    // points, so a deal ending 70 to -1 adds 70 and 0, while the trace line gets the scores as
    // they are. The rating is overwritten each time and ends as that of the last deal.
    void deal_ended(const TableRef& t) override {
        ++deals;
        points[0] += std::max<int>(t.yourscore, 0);
        points[1] += std::max<int>(t.myscore, 0);
        put(trace_line::deal_end(t.yourscore, t.myscore, t.rating, t.koef, t.mn, t.yn));
        rating = t.rating;
    }
    std::string lines;
    long deals = 0, points[2] = {0, 0};
    int rating = 0;

private:
    void put(std::string s) {
        // Without a trace the finished line is dropped here, so a long run does not pile up text.
        if (trace_) lines += s;
    }
    bool trace_;
};

struct Played {
    int winner = 0;
    long deals = 0, points[2] = {0, 0};
    int rating = 0;
    std::string lines;
    std::vector<float> ms[2];
};

Played play_one(const ArenaOptions& o, long index) {
    // The seed fills the upper half and the seat's number the lower: match 3 uses 6 for the player
    // and 7 for the opponent, so the two seats start from different inputs.
    Timed player(make_policy(o, o.player, o.opponent, mix((std::uint64_t{o.seed} << 32) ^ (2 * index))));
    Timed opponent(make_policy(o, o.opponent, o.player, mix((std::uint64_t{o.seed} << 32) ^ (2 * index + 1))));
    Policy* seats[2] = {&player, &opponent};
    TableData data;
    TableRef t = data.table();
    // The generator's start depends on the seed and match number, not on the policies, so other
    // policies under the same seed meet the same starting state.
    Lcg rng{mix((std::uint64_t{o.seed} << 20) + static_cast<std::uint64_t>(index) * 0x51ED27ull)};
    MatchLog log(!o.trace.empty());
    Played p;
    p.winner = play_match(t, seats, rng, &log);
    p.deals = log.deals;
    p.points[0] = log.points[0];
    p.points[1] = log.points[1];
    p.rating = log.rating;
    p.lines = std::move(log.lines);
    p.ms[0] = std::move(player.ms);
    p.ms[1] = std::move(opponent.ms);
    return p;
}

// Takes its own copy of the times because it sorts them. With no decisions the figures stay 0, as
// the lookups below need at least one element.
DecisionTimes times_of(const std::string& name, std::vector<float> ms) {
    DecisionTimes d;
    d.policy = name;
    d.decisions = static_cast<long>(ms.size());
    if (ms.empty()) return d;
    std::sort(ms.begin(), ms.end());
    // For an even count this is the upper of the two middle values: index 2 of 4.
    d.median = ms[ms.size() / 2];
    // The nearest-rank percentile, less one for the index: 250 times give ceil(247.5) - 1 = 247,
    // and 10 give 9, the largest.
    d.p99 = ms[std::min(ms.size() - 1, static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ms.size())) - 1))];
    d.max = ms.back();
    return d;
}

}  // namespace

bool known_policy(const std::string& name) { return name == "classic" || name == "expert" || name == "random"; }

bool known_expert_model(const std::string& name) { return name == "told" || name == "person" || name == "rules"; }

void wilson_interval(long wins, long n, double* low, double* high) {
    // No matches say nothing about the rate, so the interval is the whole range; this also avoids
    // dividing by zero.
    if (n == 0) {
        *low = 0;
        *high = 1;
        return;
    }
    const double z = 1.959963984540054, p = static_cast<double>(wins) / static_cast<double>(n);
    const double nn = static_cast<double>(n), z2 = z * z;
    const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
    // The z2 term under the root keeps the width above zero even when p is 0 or 1: 10 wins in 10
    // give about 0.72 to 1, and 50 in 100 about 0.40 to 0.60.
    const double half = z * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
    *low = std::max(0.0, centre - half);
    *high = std::min(1.0, centre + half);
}

ArenaResult run_arena(const ArenaOptions& o) {
    std::vector<Played> played(static_cast<std::size_t>(o.matches));
    std::atomic<long> next{0};
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = static_cast<int>(std::min<long>(jobs, std::max<long>(o.matches, 1)));
    auto work = [&] {
        // next++ hands each number to one worker only, so no two threads write the same slot, and
        // the vector is never resized while they run.
        for (long i = next++; i < o.matches; i = next++) played[static_cast<std::size_t>(i)] = play_one(o, i);
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread is a worker too.
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
    work();
    for (std::thread& th : threads) th.join();

    ArenaResult r;
    r.matches = o.matches;
    std::vector<float> ms[2];
    long points[2] = {0, 0};
    int won[2] = {0, 0};
    if (!o.trace.empty()) {
        r.trace = trace_line::start(o.seed) + trace_line::arena(o.player.c_str(), o.opponent.c_str());
    }
    for (std::size_t i = 0; i < played.size(); ++i) {
        Played& p = played[i];
        if (p.winner == 0) ++r.wins;
        r.deals += p.deals;
        points[0] += p.points[0];
        points[1] += p.points[1];
        for (int s = 0; s < 2; ++s) ms[s].insert(ms[s].end(), p.ms[s].begin(), p.ms[s].end());
        if (!o.trace.empty()) {
            // The counts of matches won run over the whole arena, as they do
            // over a player's matches in the game.
            ++won[p.winner];
            // The last two arguments stop at 32767, so match 40000 is passed as 32767.
            r.trace += trace_line::match_start(static_cast<long>(i)) + p.lines +
                       trace_line::match_end(p.winner, won[1], won[0], p.rating, static_cast<int>(i + 1) > 32767 ? 32767 : static_cast<int>(i + 1),
                                             won[0] > 32767 ? 32767 : won[0]);
        }
        // Releases the match's lines and times once merged, so they are not held twice until the
        // end.
        p = Played{};
    }
    r.rate = r.matches ? static_cast<double>(r.wins) / static_cast<double>(r.matches) : 0;
    wilson_interval(r.wins, r.matches, &r.low, &r.high);
    if (r.deals) {
        r.player_points = static_cast<double>(points[0]) / static_cast<double>(r.deals);
        r.opponent_points = static_cast<double>(points[1]) / static_cast<double>(r.deals);
    }
    // One policy in both seats gets a single entry, as arena_json uses the name as a key and would
    // otherwise write it twice.
    if (o.player == o.opponent) {
        ms[0].insert(ms[0].end(), ms[1].begin(), ms[1].end());
        r.times.push_back(times_of(o.player, std::move(ms[0])));
    } else {
        r.times.push_back(times_of(o.player, std::move(ms[0])));
        r.times.push_back(times_of(o.opponent, std::move(ms[1])));
    }
    return r;
}

std::string arena_json(const ArenaOptions& o, const ArenaResult& r) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"matches\":%ld,\"player\":\"%s\",\"opponent\":\"%s\",\"seed\":%u,\"wins\":%ld,"
                  "\"rate\":%.4f,\"wilson95\":[%.4f,%.4f],\"deals\":%ld,"
                  "\"points_per_deal\":{\"player\":%.2f,\"opponent\":%.2f},\"expert_model\":\"%s\","
                  "\"decision_ms\":{",
                  r.matches, o.player.c_str(), o.opponent.c_str(), o.seed, r.wins, r.rate, r.low, r.high,
                  r.deals, r.player_points, r.opponent_points, o.expert_model.c_str());
    std::string s = buf;
    for (std::size_t i = 0; i < r.times.size(); ++i) {
        const DecisionTimes& d = r.times[i];
        std::snprintf(buf, sizeof buf, "%s\"%s\":{\"decisions\":%ld,\"median\":%.3f,\"p99\":%.3f,\"max\":%.3f}",
                      i ? "," : "", d.policy.c_str(), d.decisions, d.median, d.p99, d.max);
        // buf is reused for every entry, so its text is appended before the next pass overwrites
        // it.
        s += buf;
    }
    return s + "}}";
}
