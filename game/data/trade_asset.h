#pragma once

#include <cstdint>
#include <string>

namespace Tovel {

struct CurrencyAsset;
class UpgradeAsset;
class UpgradeLevelStore;

// One kind of trade: what the player gives, what they get, and the upgrade that scales it.
class TradeAsset {
public:
    std::string name;
    const CurrencyAsset* baseCurrencyType = nullptr;
    const CurrencyAsset* currencyGivenType = nullptr;
    // Optional.
    const UpgradeAsset* upgradeAsset = nullptr;

    std::int32_t ValueMultiplier() const { return m_valueMultiplier; }
    void SetValueMultiplier(std::int32_t multiplier) { m_valueMultiplier = multiplier; }

    // Units received per unit given: the multiplier, times the upgrade's value at its saved
    // level truncated to an integer. Saturates at the 32-bit limits.
    std::int32_t GetValue(const UpgradeLevelStore& levels) const;

private:
    std::int32_t m_valueMultiplier = 1;
};

} // namespace Tovel
