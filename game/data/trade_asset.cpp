/*
 * Scales the trade's multiplier by the linked upgrade's value at its saved level.
 */
#include "game/data/trade_asset.h"

#include "engine/math/maths.h"
#include "game/data/upgrade_asset.h"

namespace Tovel {

std::int32_t TradeAsset::GetValue(const UpgradeLevelStore& levels) const {
    if (upgradeAsset == nullptr) {
        return m_valueMultiplier;
    }
    // The upgrade value is truncated before multiplying: multiplier 10 and value 2.9 give 20, not
    // 29.
    const std::int32_t upgradeValue = Engine::Maths::SaturatingToI32(
        upgradeAsset->GetUpgradeTotalValueFromProgress(upgradeAsset->UpgradeLevel(levels)));
    return Engine::Maths::SaturatingToI32(static_cast<double>(m_valueMultiplier) *
                                          static_cast<double>(upgradeValue));
}

} // namespace Tovel
