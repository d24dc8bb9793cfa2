#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tovel {

class UpgradeAsset;

// One world as authored: the layout its level is built from and the world's tuning values. The
// level builder turns it into the scene's Level.
struct LevelAsset {
    // Entries of upgradeAssets with fixed roles.
    static constexpr std::size_t PipeSizeIndex = 0;
    static constexpr std::size_t WateringSizeIndex = 1;
    static constexpr std::size_t MaxWaterAmountIndex = 2;
    static constexpr std::size_t RequiredUpgradeCount = 3;

    std::string name;
    // False when the authored asset was bad: it keeps its place, so the indices saved for the
    // assets after it stay right, and nothing uses it.
    bool usable = true;
    // Name of the level layout (content/levels/<layout>.json).
    std::string layout;
    // Currencies used in this world.
    std::vector<std::string> currencyKeys;
    // Pipe size, watering size and maximum water amount first, then any others.
    std::vector<const UpgradeAsset*> upgradeAssets;
    float completionRatioToNextWorld = 0.8f;
    float globalTimeToGrowthMultiplier = 1.0f;
    std::uint32_t bloomCurrencyGain = 10;
    std::uint32_t bonusBloomCurrencyGain = 1;
};

} // namespace Tovel
