/*
 * Computes an upgrade's price and value from its level in the store. Upgrade raises that level,
 * then reports it.
 */
#include "game/data/upgrade_asset.h"

#include "engine/math/maths.h"
#include "game/analytics/analytics_manager.h"
#include "game/data/upgrade_level_store.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Tovel {

namespace {

bool IsLinear(float valueMultiplier) {
    return Engine::Maths::Approximately(valueMultiplier, 1.0f);
}

} // namespace

std::int32_t UpgradeAsset::UpgradeLevel(const UpgradeLevelStore& levels) const {
    return levels.GetUpgradeLevel(name);
}

std::uint64_t UpgradeAsset::UpgradePrice(const UpgradeLevelStore& levels) const {
    return GetUpgradePrice(UpgradeLevel(levels));
}

std::uint64_t UpgradeAsset::GetUpgradePrice(std::int32_t upgradeLevel) const {
    const std::int64_t level = std::max<std::int32_t>(upgradeLevel, 0);
    // The choice between the two curves follows the value multiplier, not the price one.
    if (IsLinear(upgradeValueMultiplier)) {
        // Level 0 costs firstUpgradePrice and level 4 five times that.
        return Engine::Maths::SaturatingMul(firstUpgradePrice,
                                            static_cast<std::uint64_t>(level + 1));
    }
    // The power is truncated before it multiplies: a first price of 100 and a multiplier of 1.5
    // give 100, 100, 200 and 300 for levels 0 to 3.
    const float factor = std::pow(priceMultiplier, static_cast<float>(level));
    return Engine::Maths::SaturatingMul(firstUpgradePrice,
                                        Engine::Maths::SaturatingToU64(std::trunc(factor)));
}

float UpgradeAsset::GetUpgradeTotalValueFromProgress(std::int32_t progress) const {
    if (IsLinear(upgradeValueMultiplier)) {
        // A multiplier of 1 would make the power curve flat, so the value grows by the base
        // instead: base 2 gives 2, 4, 6.
        return upgradeBaseValue * (static_cast<float>(progress) + 1.0f);
    }
    return upgradeBaseValue * std::pow(upgradeValueMultiplier, static_cast<float>(progress));
}

std::int32_t UpgradeAsset::GetClampedUpgradeLevel(std::int32_t upgradeLevel) const {
    return maxUpgradeLevel == -1 ? upgradeLevel : std::min(upgradeLevel, maxUpgradeLevel);
}

std::int32_t
UpgradeAsset::GetLeftUpgradeProgressionToThresholdFromUpgradeLevel(std::int32_t upgradeLevel) {
    // The modulo needs a positive threshold. With 5, level 7 gives 2 and level 10 gives 0.
    assert(upgradeLevelThreshold > 0);
    return upgradeLevel % upgradeLevelThreshold;
}

// Neither charges the price nor checks maxUpgradeLevel; both are up to the caller.
void UpgradeAsset::Upgrade(UpgradeLevelStore& levels) const {
    levels.IncreaseUpgradeLevel(name);
    AnalyticsManager::SendEvent(
        "upgrade_done", {{"upgrade_type", name}, {"upgrade_level", levels.GetUpgradeLevel(name)}},
        false);
    onUpgradeDone.Raise(name);
}

} // namespace Tovel
