/*
 * Tests and carries out the purchase of an upgrade level on the player's data, with Buy making its
 * own checks so that no earlier CanAfford is needed.
 */
#include "game/economy/upgrade_purchase.h"

#include "engine/core/log.h"
#include "game/app/application_manager.h"
#include "game/data/currency_asset.h"
#include "game/data/upgrade_asset.h"

namespace Tovel {

bool UpgradePurchase::CanAfford(const UpgradeAsset& upgrade) {
    const GameDatas& datas = ApplicationManager::datas();
    // The order matters: the null test guards the name, and no price is asked once the levels have
    // run out.
    return upgrade.upgradeCurrencyAsset != nullptr && upgrade.UpgradeLeft(datas) &&
           datas.GetCurrencyValue(upgrade.upgradeCurrencyAsset->name) >=
               upgrade.UpgradePrice(datas);
}

UpgradePurchase::Result UpgradePurchase::Buy(const UpgradeAsset& upgrade) {
    GameDatas& datas = ApplicationManager::datas();
    if (!upgrade.UpgradeLeft(datas)) {
        return Result::NoLevelLeft;
    }
    if (upgrade.upgradeCurrencyAsset == nullptr) {
        Engine::Log::Error("Upgrade " + upgrade.name + " has no currency to be bought with");
        return Result::NoCurrency;
    }
    // Paying comes before granting, and the price is read while the old level still stands.
    if (!ApplicationManager::TrySpendCurrency(upgrade.upgradeCurrencyAsset->name,
                                              upgrade.UpgradePrice(datas), FeedbackFlags::None)) {
        return Result::NotEnoughCurrency;
    }
    upgrade.Upgrade(datas);
    return Result::Bought;
}

} // namespace Tovel
