/*
 * Converts a running progress count into upgrade levels in closed form, with no loop over the
 * levels. V gives the progress that ends a level, and GetUpgradeLevelFromProgress inverts it. The
 * queries cap their input first, with a static maximum read from the configuration once and kept
 * until ResetClassState.
 */
#include "game/economy/idle_arcade_utils.h"

#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "game/app/application_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Tovel {

// Float results go back to integers saturating (NaN as 0), so a huge or negative level from
// bad configuration data cannot overflow.
std::int32_t IdleArcadeUtils::V(std::int32_t n) {
    const float x = static_cast<float>(n);
    return Engine::Maths::SaturatingToI32(std::trunc(x * 3.5f + x * x * 0.5f + 3.0f));
}

void IdleArcadeUtils::InitMaxProgress() {
    m_isInit = true;
    // Subtracted in 64 bits so the lowest 32-bit setting cannot wrap. Levels count from 0: a
    // setting of 3 caps progress at V(2) = 12, which reads as level 3 with no steps made.
    const std::int64_t lastLevel =
        static_cast<std::int64_t>(ApplicationManager::config().idleArcade.maxUpgradeLevel) - 1;
    maxProgress = V(static_cast<std::int32_t>(std::max<std::int64_t>(lastLevel, INT32_MIN)));
}

void IdleArcadeUtils::ApplyMaxProgress(std::int32_t& progress) {
    if (!m_isInit) {
        InitMaxProgress();
    }
    progress = std::min(progress, maxProgress);
}

std::int32_t IdleArcadeUtils::GetUpgradeLevelFromProgress(std::int32_t progress) {
    ApplyMaxProgress(progress);
    const float p = static_cast<float>(progress);
    // Solves V(level - 1) = progress for the level and truncates: progress 2 gives 0.70, so level
    // 0; 3 gives exactly 1; 7 gives exactly 2.
    return Engine::Maths::SaturatingToI32(
        std::trunc(std::sqrt(8.0f * p + 25.0f) * 0.5f - 3.5f + 1.0f));
}

std::int32_t IdleArcadeUtils::GetUpgradeThresholdFromProgress(std::int32_t progress) {
    ApplyMaxProgress(progress);
    return U(GetUpgradeLevelFromProgress(progress));
}

std::int32_t IdleArcadeUtils::GetLeftUpgradeProgressionFromProgress(std::int32_t progress) {
    ApplyMaxProgress(progress);
    const std::int32_t level = GetUpgradeLevelFromProgress(progress);
    // Progress 5 is in level 1, which began at V(0) = 3, so 2 of its 4 steps are made. Level 0 has
    // no earlier level to subtract.
    return level > 0 ? progress - V(level - 1) : progress;
}

void IdleArcadeUtils::TestUpgradeProgress() {
    for (std::int32_t p = 0; p <= 24; ++p) {
        Engine::Log::Error("Progress " + std::to_string(p) + " - Level " +
                           std::to_string(GetUpgradeLevelFromProgress(p)) +
                           " : Actual Progression " +
                           std::to_string(GetLeftUpgradeProgressionFromProgress(p)) +
                           " / Threshold " + std::to_string(GetUpgradeThresholdFromProgress(p)));
    }
}

void IdleArcadeUtils::ResetClassState() {
    m_isInit = false;
    maxProgress = 0;
}

} // namespace Tovel
