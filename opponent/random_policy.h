// A policy of random legal moves, from a generator of its own: the floor
// any policy worth the name must beat.
#pragma once

#include <cstdint>

#include "opponent/seat.h"

class RandomPolicy final : public Policy {
public:
    explicit RandomPolicy(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    Move lead(const SeatView& view) override;
    Move answer(const SeatView& view) override;
    bool sees_history() const override { return false; }

private:
    int below(int n);
    std::uint32_t state_;
};
