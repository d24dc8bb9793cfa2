#pragma once

#include <cstdint>

namespace Tovel {

class UpgradeAsset;

// Buying a level of an upgrade with the player's money: the one path every buyer (the upgrade
// popup's rows, the autoplay bot) goes through.
class UpgradePurchase {
public:
    enum class Result { Bought, NoLevelLeft, NotEnoughCurrency, NoCurrency };

    UpgradePurchase() = delete;

    // A level is left and the player holds its price now.
    static bool CanAfford(const UpgradeAsset& upgrade);
    // Pays the next level's price (without feedback) and grants the level; nothing changes
    // unless the result is Bought.
    static Result Buy(const UpgradeAsset& upgrade);
};

} // namespace Tovel
