#include "expert/match_value.h"

#include <array>
#include <cmath>

#include "rules/scoring.h"

namespace {

// Multipliers 1, 2, 4, ... 64; a draw at the last keeps it (a run of seven
// drawn deals does not happen in practice).
constexpr int KOEFS = 7;

// A deal's outcome: its loser takes 2, 4 or 6 penalty points times the
// multiplier, or it is drawn. The shares are those of the expert's deals
// against the classic computer: it loses fewer deals, and those cheaply.
struct Outcome {
    int points;     // penalty points before the multiplier; 0 for a draw
    double p_own;   // this side loses the deal
    double p_other; // the other side loses it
};
constexpr Outcome DEAL[] = {{2, 0.30, 0.475}, {4, 0.055, 0.15}, {6, 0.002, 0.003}, {0, 0.015, 0.0}};

using Values = std::array<std::array<std::array<double, KOEFS>, MATCH_POINTS>, MATCH_POINTS>;

double at(const Values& v, int own, int other, int k) {
    if (own >= MATCH_POINTS) return 0.0;
    if (other >= MATCH_POINTS) return 1.0;
    return v[own][other][k];
}

// Value iteration over the states until it settles; the draws make the
// states depend on one another in a loop through the multiplier.
Values solve() {
    Values v{};
    for (auto& a : v)
        for (auto& b : a) b.fill(0.5);
    for (int round = 0; round < 200; ++round) {
        double change = 0;
        for (int own = 0; own < MATCH_POINTS; ++own)
            for (int other = 0; other < MATCH_POINTS; ++other)
                for (int k = 0; k < KOEFS; ++k) {
                    const int mult = 1 << k;
                    double sum = 0;
                    for (const Outcome& o : DEAL) {
                        if (o.points == 0) {
                            sum += o.p_own * at(v, own, other, k + 1 < KOEFS ? k + 1 : k);
                        } else {
                            sum += o.p_other * at(v, own, other + o.points * mult, 0);
                            sum += o.p_own * at(v, own + o.points * mult, other, 0);
                        }
                    }
                    change = std::fmax(change, std::fabs(sum - v[own][other][k]));
                    v[own][other][k] = sum;
                }
        if (change < 1e-9) break;
    }
    return v;
}

const Values& values() {
    static const Values v = solve();
    return v;
}

}  // namespace

double match_value(int own, int other, int koef) {
    int k = 0;
    while (k + 1 < KOEFS && (1 << k) < koef) ++k;
    return at(values(), own, other, k);
}
