#pragma once

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "game/data/sprite_description.h"

#include <cstdint>
#include <string>

namespace Tovel {

struct CurrencyAsset;
class UpgradeLevelStore;

// One upgrade: its price and value curves. Its name is the key of its saved level.
class UpgradeAsset {
public:
    // Levels in one visual step of the upgrade gauges.
    static inline std::int32_t upgradeLevelThreshold = 5;
    // Raised with the upgrade's name after every upgrade.
    static inline Engine::Event<const std::string&> onUpgradeDone;

    std::string name;
    std::string upgradeDisplayName;
    Engine::Color upgradeColor = Engine::Color::Black();
    SpriteDescription sprite;
    SpriteDescription outlineSprite;
    // Last level; -1 means no limit.
    std::int32_t maxUpgradeLevel = -1;
    const CurrencyAsset* upgradeCurrencyAsset = nullptr;
    std::uint64_t firstUpgradePrice = 0;
    float priceMultiplier = 1.0f;
    float upgradeBaseValue = 0.0f;
    float upgradeValueMultiplier = 1.0f;

    const std::string& upgradeName() const { return name; }
    std::int32_t UpgradeLevel(const UpgradeLevelStore& levels) const;
    // Price of the next level at the saved level.
    std::uint64_t UpgradePrice(const UpgradeLevelStore& levels) const;
    // Price of the level after `upgradeLevel`. Linear when the value multiplier is 1, else
    // firstUpgradePrice times the truncated power of priceMultiplier. Saturates; a negative
    // level prices as level 0.
    std::uint64_t GetUpgradePrice(std::int32_t upgradeLevel) const;
    float GetUpgradeTotalValueFromProgress(std::int32_t progress) const;
    std::int32_t GetClampedUpgradeLevel(std::int32_t upgradeLevel) const;
    static std::int32_t
    GetLeftUpgradeProgressionToThresholdFromUpgradeLevel(std::int32_t upgradeLevel);
    // Levels are left to buy (there is no limit, or the saved level is below it).
    bool UpgradeLeft(const UpgradeLevelStore& levels) const;
    // Grants one level: raises the saved level, sends "upgrade_done", then onUpgradeDone.
    void Upgrade(UpgradeLevelStore& levels) const;
};

} // namespace Tovel
