/*
 * Pins down the arithmetic of upgrade prices and values, and of the trades that scale with them.
 * An UpgradeAsset holds only the curve; the current level comes from a separate store, here
 * FakeUpgradeLevels, looked up by the asset's name. Upgrade writes the new level to that store and
 * then signals it. TradeAsset reads the upgrade's value at the saved level and multiplies it into
 * a whole number.
 */
#include "game/data/trade_asset.h"
#include "game/data/upgrade_asset.h"
#include "tests/game/data/fake_upgrade_levels.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel {
namespace {

UpgradeAsset MakeUpgrade(std::uint64_t firstPrice, float priceMultiplier, float valueMultiplier) {
    UpgradeAsset upgrade;
    // This name is the key under which the tests set levels in the fake store.
    upgrade.name = "Pipe";
    upgrade.firstUpgradePrice = firstPrice;
    upgrade.priceMultiplier = priceMultiplier;
    upgrade.upgradeValueMultiplier = valueMultiplier;
    return upgrade;
}

TEST(UpgradeAsset, PriceFollowsTheCurveChosenByTheValueMultiplier) {
    struct Case {
        float priceMultiplier;
        float valueMultiplier;
        std::vector<std::uint64_t> prices; // levels 0, 1, 2...
    };
    // Away from a value multiplier of 1, the price grows by powers of the price multiplier and is
    // cut down: 100 x 1.5^4 = 506.25 gives 500. At 1 the price is 100 x (level + 1), and the price
    // multiplier has no effect, as the 1.5 and 7 rows show.
    const Case cases[] = {
        {1.5f, 2.0f, {100, 100, 200, 300, 500, 700}},
        {1.5f, 1.0f, {100, 200, 300, 400, 500}},
        {7.0f, 1.0f, {100, 200, 300, 400, 500}},
        // Within a millionth of 1 still counts as 1.
        {1.5f, 1.0000001f, {100, 200, 300}},
        {2.0f, 1.01f, {100, 200, 400, 800}},
    };
    for (const Case& c : cases) {
        const UpgradeAsset upgrade = MakeUpgrade(100, c.priceMultiplier, c.valueMultiplier);
        for (std::size_t level = 0; level < c.prices.size(); ++level) {
            EXPECT_EQ(upgrade.GetUpgradePrice(static_cast<std::int32_t>(level)), c.prices[level])
                << c.priceMultiplier << " " << c.valueMultiplier << " level " << level;
        }
    }
}

TEST(UpgradeAsset, PriceSaturatesInsteadOfWrapping) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // Six times half the maximum overflows on the linear curve, and 1000 x 10^40 on the other. The
    // third case fits in 64 bits and must be exact, which requires widening the level before
    // adding 1.
    EXPECT_EQ(MakeUpgrade(max / 2, 1.0f, 1.0f).GetUpgradePrice(5), max);
    EXPECT_EQ(MakeUpgrade(1000, 10.0f, 2.0f).GetUpgradePrice(40), max);
    EXPECT_EQ(MakeUpgrade(1000, 1.0f, 1.0f).GetUpgradePrice(std::numeric_limits<int>::max()),
              1000ull * (static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1));
    // A damaged saved level below 0 prices as the first level.
    EXPECT_EQ(MakeUpgrade(100, 1.0f, 1.0f).GetUpgradePrice(-3), 100u);
    EXPECT_EQ(MakeUpgrade(100, 1.5f, 2.0f).GetUpgradePrice(-3), 100u);
}

TEST(UpgradeAsset, PriceAtTheSavedLevel) {
    const UpgradeAsset upgrade = MakeUpgrade(100, 1.5f, 2.0f);
    Testing::FakeUpgradeLevels levels;
    // A name with no saved level counts as level 0.
    EXPECT_EQ(upgrade.UpgradeLevel(levels), 0);
    EXPECT_EQ(upgrade.UpgradePrice(levels), 100u);
    levels.levels["Pipe"] = 4;
    EXPECT_EQ(upgrade.UpgradePrice(levels), 500u);
}

TEST(UpgradeAsset, TotalValueIsLinearOrGeometric) {
    UpgradeAsset linear = MakeUpgrade(0, 1.0f, 1.0f);
    linear.upgradeBaseValue = 1.5f;
    EXPECT_FLOAT_EQ(linear.GetUpgradeTotalValueFromProgress(0), 1.5f);
    // Linear is base x (level + 1), so 1.5 x 4 = 6. Geometric is base x multiplier^level, so 3 x
    // 2^3 = 24.
    EXPECT_FLOAT_EQ(linear.GetUpgradeTotalValueFromProgress(3), 6.0f);
    UpgradeAsset geometric = MakeUpgrade(0, 1.0f, 2.0f);
    geometric.upgradeBaseValue = 3.0f;
    EXPECT_FLOAT_EQ(geometric.GetUpgradeTotalValueFromProgress(0), 3.0f);
    EXPECT_FLOAT_EQ(geometric.GetUpgradeTotalValueFromProgress(3), 24.0f);
}

TEST(UpgradeAsset, ClampedLevelAndThresholdProgress) {
    UpgradeAsset upgrade;
    // With maxUpgradeLevel left at its default, level 9 passes unchanged.
    EXPECT_EQ(upgrade.GetClampedUpgradeLevel(9), 9);
    upgrade.maxUpgradeLevel = 4;
    EXPECT_EQ(upgrade.GetClampedUpgradeLevel(9), 4);
    EXPECT_EQ(upgrade.GetClampedUpgradeLevel(2), 2);
    EXPECT_EQ(UpgradeAsset::GetLeftUpgradeProgressionToThresholdFromUpgradeLevel(12), 2);
    EXPECT_EQ(UpgradeAsset::GetLeftUpgradeProgressionToThresholdFromUpgradeLevel(5), 0);
}

TEST(UpgradeAsset, UpgradeRaisesTheSavedLevelThenAnnouncesIt) {
    const UpgradeAsset upgrade = MakeUpgrade(10, 1.0f, 1.0f);
    Testing::FakeUpgradeLevels levels;
    std::vector<std::pair<std::string, std::int32_t>> heard;
    // The handler reads the level while it is being told, so hearing 1 and then 2 proves the store
    // is raised before the signal. The captured locals are declared earlier and so outlive the
    // connection.
    Engine::Connection connection = UpgradeAsset::onUpgradeDone.Connect(
        [&](const std::string& name) { heard.emplace_back(name, levels.GetUpgradeLevel(name)); });
    upgrade.Upgrade(levels);
    upgrade.Upgrade(levels);
    EXPECT_EQ(levels.levels["Pipe"], 2);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::int32_t>>{{"Pipe", 1}, {"Pipe", 2}}));
}

TEST(TradeAsset, ValueIsTheMultiplierScaledByTheTruncatedUpgradeValue) {
    Testing::FakeUpgradeLevels levels;
    TradeAsset trade;
    trade.SetValueMultiplier(3);
    // Without an upgrade asset the multiplier alone is the value.
    EXPECT_EQ(trade.GetValue(levels), 3);

    UpgradeAsset upgrade = MakeUpgrade(0, 1.0f, 1.0f);
    upgrade.upgradeBaseValue = 1.5f;
    trade.upgradeAsset = &upgrade;
    EXPECT_EQ(trade.GetValue(levels), 3); // 3 x trunc(1.5)
    // The order of truncation matters: 1.5 x 3 = 4.5 is cut to 4 before multiplying, giving 12,
    // where cutting last would give 13.
    levels.levels["Pipe"] = 2;
    EXPECT_EQ(trade.GetValue(levels), 12); // 3 x trunc(4.5)

    // The trade points at the asset, so the new base counts at once. At level 2 this is 3e9 x
    // 1000, far beyond 32 bits, and the result stops at the maximum.
    upgrade.upgradeBaseValue = 1e9f;
    trade.SetValueMultiplier(1000);
    EXPECT_EQ(trade.GetValue(levels), std::numeric_limits<std::int32_t>::max());
}

} // namespace
} // namespace Tovel
