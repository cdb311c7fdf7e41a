// The arena: matches between two policies, played headless on tables of
// their own (no records, no settings, no window), on several threads; the
// result does not depend on how many.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArenaOptions {
    long matches = 0;
    std::string player = "expert";     // the human's seat
    std::string opponent = "classic";  // the computer's seat
    unsigned seed = 0;
    int jobs = 0;                      // 0: one thread per core
    std::string trace;                 // a play trace of every match, when not empty
    int expert_samples = 0;            // the expert's samples a move; 0: its own budget
    // How the expert thinks the other seat plays: "told" (the classic rules
    // when the other policy is classic, else only the rules of the deal),
    // "person" (as the game's expert, who never knows: plausible play,
    // whoever sits there), "rules" (only the rules of the deal, whoever).
    std::string expert_model = "told";
};

// Decision times of one policy, in milliseconds.
struct DecisionTimes {
    std::string policy;
    long decisions = 0;
    double median = 0, p99 = 0, max = 0;
};

struct ArenaResult {
    long matches = 0, wins = 0, deals = 0;  // wins: the player's
    double rate = 0, low = 0, high = 0;     // the win rate and its 95 % Wilson interval
    double player_points = 0, opponent_points = 0;  // mean card points a deal
    std::vector<DecisionTimes> times;       // per policy name, the player's first
    std::string trace;                      // the trace's lines, when asked for
};

// The names the arena knows: classic, expert, random.
bool known_policy(const std::string& name);
// The models of the other seat the arena's expert may take: told, person, rules.
bool known_expert_model(const std::string& name);

ArenaResult run_arena(const ArenaOptions& options);
// The one JSON line the arena prints.
std::string arena_json(const ArenaOptions& options, const ArenaResult& result);
// The 95 % Wilson score interval of `wins` in `n`.
void wilson_interval(long wins, long n, double* low, double* high);
