#include "engine/levels.h"

#include <cstdint>
#include <memory>

#include "expert/expert.h"
#include "platform/dos.h"
#include "opponent/seat.h"
#include "state/level.h"
#include "state/run_options.h"

namespace {

// Each expert's own generator, from the game's seed but apart from rand(),
// so that the deals of a seed are the same at either level and with or
// without hints.
std::uint64_t expert_seed(std::uint64_t salt) {
    std::uint64_t x = (std::uint64_t{RUN.game_seed} << 8) ^ salt;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

// A decision is a step of the game clock: the window stays alive while the
// expert thinks.
std::unique_ptr<ExpertPolicy> game_expert(std::uint64_t salt, OtherModel other) {
    auto expert = std::make_unique<ExpertPolicy>(expert_seed(salt), other);
    expert->set_work_hooks(WorkHooks{dos::begin_work, dos::work_step, dos::end_work});
    return expert;
}

}  // namespace

Policy& expert_policy() {
    // The human is a person: never assumed to play the classic rules.
    static const std::unique_ptr<ExpertPolicy> policy = game_expert(1, OtherModel::Person);
    return *policy;
}

Policy& hint_policy() {
    // One for each kind of computer the hints may face, made when first asked.
    static std::unique_ptr<ExpertPolicy> against[2];
    const int k = LEVEL == LEVEL_EXPERT ? 1 : 0;
    if (!against[k])
        against[k] = game_expert(2 + static_cast<std::uint64_t>(k), k == 0 ? OtherModel::Classic : OtherModel::Person);
    return *against[k];
}

Policy& level_policy(i16 level) {
    static ClassicPolicy classic;
    return level == LEVEL_EXPERT ? expert_policy() : classic;
}
