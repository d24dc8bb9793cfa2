/*
 * Checks that buying an upgrade level either pays the full price and raises the level, or leaves
 * both as they were. Most tests use a hand-made upgrade priced in Soft with known multipliers, so
 * prices can be worked out by hand; the last one buys the loaded world's own upgrades and watches
 * the hose, leash and water reserve. Balances and levels live in ApplicationManager, which is why
 * StartGame runs before the upgrade is filled in and why the table test resets both for each case.
 */
#include "game/data/currency_asset.h"
#include "game/data/upgrade_asset.h"
#include "game/economy/upgrade_purchase.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// 2^63 is one more than the largest signed 64-bit value, so any amount from here up turns negative
// if read as signed.
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

class UpgradePurchaseTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        StartGame();
        upgrade.name = "TestUpgrade";
        upgrade.upgradeCurrencyAsset = ApplicationManager::assets().GetCurrencyAsset("Soft");
        upgrade.priceMultiplier = 2.0f;
        upgrade.upgradeValueMultiplier = 1.5f;
        upgrade.maxUpgradeLevel = 3;
    }
    // Levels can only be raised here, one at a time from the current one. A lower target does
    // nothing, so a caller that needs a lower level must clear the saved levels first.
    void SetLevel(std::int32_t level) {
        for (std::int32_t i = upgrade.UpgradeLevel(ApplicationManager::datas()); i < level; ++i) {
            ApplicationManager::datas().IncreaseUpgradeLevel(upgrade.name);
        }
    }

    UpgradeAsset upgrade;
};

// The price is checked against the balance at the moment of the purchase, as unsigned 64-bit
// amounts: nothing changes unless the whole price is paid.
TEST_F(UpgradePurchaseTest, PaysTheWholePriceOrChangesNothing) {
    using Result = UpgradePurchase::Result;
    struct Case {
        const char* what;
        std::uint64_t firstPrice;
        std::int32_t level;
        std::uint64_t balance;
        Result result;
        std::uint64_t balanceAfter;
    };
    // The price doubles with each level: at level 2 it is 100 x 2 x 2 = 400, so 399 is one short.
    // At level 3, the maximum, even the largest balance buys nothing. For the balance above 2^63,
    // 2^63 + 1 - 100 leaves 2^63 - 99.
    const Case cases[] = {
        {"one short", 100, 0, 99, Result::NotEnoughCurrency, 99},
        {"exactly the price", 100, 0, 100, Result::Bought, 0},
        {"the level's price", 100, 2, 399, Result::NotEnoughCurrency, 399},
        {"at the last level", 100, 3, kMax, Result::NoLevelLeft, kMax},
        // Read as signed, this balance would be negative and never enough.
        {"a balance above 2^63", 100, 0, kHalf + 1, Result::Bought, kHalf - 99},
        // Beyond a double's 53 bits the two would read as equal.
        {"one short of a huge price", (std::uint64_t{1} << 60) + 1, 0, std::uint64_t{1} << 60,
         Result::NotEnoughCurrency, std::uint64_t{1} << 60},
    };
    for (const Case& c : cases) {
        // Without this the level reached in one case would carry over to the next, and SetLevel
        // could not bring it back down.
        ApplicationManager::datas().savedDatas().upgradeLevelsDictionary->Clear();
        upgrade.firstUpgradePrice = c.firstPrice;
        SetLevel(c.level);
        ApplicationManager::SetCurrency("Soft", c.balance, FeedbackFlags::None);
        // The counter is local to one pass, so every case starts from zero and a refused purchase
        // has to leave it there.
        int done = 0;
        auto counting = UpgradeAsset::onUpgradeDone.Connect([&](const std::string&) { ++done; });

        // Affordability is asked before buying because the purchase itself spends the balance. In
        // the exact-price case the same question afterwards would meet a balance of 0.
        EXPECT_EQ(UpgradePurchase::CanAfford(upgrade), c.result == Result::Bought) << c.what;
        EXPECT_EQ(UpgradePurchase::Buy(upgrade), c.result) << c.what;
        EXPECT_EQ(Soft(), c.balanceAfter) << c.what;
        const bool bought = c.result == Result::Bought;
        EXPECT_EQ(upgrade.UpgradeLevel(ApplicationManager::datas()), c.level + (bought ? 1 : 0))
            << c.what;
        EXPECT_EQ(done, bought ? 1 : 0) << c.what;
    }
}

TEST_F(UpgradePurchaseTest, EachLevelBoughtIsSentToAnalyticsWithTheLevelReached) {
    // The two levels cost 10 and 20, so 1000 covers both.
    upgrade.firstUpgradePrice = 10;
    ApplicationManager::SetCurrency("Soft", 1000, FeedbackFlags::None);
    ASSERT_EQ(UpgradePurchase::Buy(upgrade), UpgradePurchase::Result::Bought);
    ASSERT_EQ(UpgradePurchase::Buy(upgrade), UpgradePurchase::Result::Bought);
    const std::vector<std::string> lines = AnalyticsBodies();
    ASSERT_EQ(AnalyticsCount("upgrade_done"), 2);
    // After two purchases the level is 2. Sending the level held before the purchase would give 1
    // here, and this line would not be found.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        R"({"event":"upgrade_done","properties":{"upgrade_type":"TestUpgrade",)"
                        R"("upgrade_level":2}})"),
              lines.end());
}

TEST_F(UpgradePurchaseTest, AnUpgradeWithoutCurrencyIsRefusedWithAnError) {
    // Takes away the currency that SetUp assigned. Both calls must cope with the null pointer, and
    // the refusal must leave the level at 0.
    upgrade.upgradeCurrencyAsset = nullptr;
    EXPECT_FALSE(UpgradePurchase::CanAfford(upgrade));
    EXPECT_EQ(UpgradePurchase::Buy(upgrade), UpgradePurchase::Result::NoCurrency);
    EXPECT_TRUE(GetLog().Contains("has no currency", Engine::LogLevel::Error));
    EXPECT_EQ(upgrade.UpgradeLevel(ApplicationManager::datas()), 0);
}

// Buying a level acts on the world at once: the three hose upgrades on the hose, the leash and
// the reserve; a trade upgrade on none of them.
TEST_F(UpgradePurchaseTest, AHoseLevelBoughtChangesTheWorldAtOnce) {
    LoadWorld(0);
    // These helpers read the live values on each call, so the same expression serves before and
    // after a purchase. The pair holds the leash limit of the movement first, then the hose's own
    // limit.
    const auto reach = [&] {
        return std::pair{Movement().maxRopeDistance, Source().maxRopeDistance};
    };
    const auto sphere = [&] {
        return Source().m_wateringCollider->GetRadius();
    };
    const auto reserve = [&] {
        return Source().maxWaterAmount;
    };
    ApplicationManager::SetCurrency("Soft", 1'000'000, FeedbackFlags::None);
    ApplicationManager::SetCurrency("Gem", 1'000'000, FeedbackFlags::None);
    const Level& level = CurrentLevel();

    const auto reachBefore = reach();
    const float sphereBefore = sphere();
    const float reserveBefore = reserve();
    // The control group: trade upgrades really are bought, yet none of the three values may move.
    for (const char* unrelated : {"Trade_Corn", "Trade_Gem"}) {
        ASSERT_EQ(UpgradePurchase::Buy(*ApplicationManager::assets().GetUpgradeAsset(unrelated)),
                  UpgradePurchase::Result::Bought);
    }
    EXPECT_EQ(reach(), reachBefore);
    EXPECT_EQ(sphere(), sphereBefore);
    EXPECT_EQ(reserve(), reserveBefore);

    ASSERT_EQ(UpgradePurchase::Buy(*level.upgradeAssets()[0]), UpgradePurchase::Result::Bought);
    // The expected reach comes from the asset's own value at progress 1, the level just bought,
    // and both limits must equal it exactly. If only one moved, the player could outrun the hose
    // or be held back short of it.
    const float longer = level.upgradeAssets()[0]->GetUpgradeTotalValueFromProgress(1);
    EXPECT_GT(longer, reachBefore.first);
    EXPECT_EQ(reach(), std::pair(longer, longer)) << "the leash and the hose";
    EXPECT_EQ(sphere(), sphereBefore);

    // The order of the level's upgrade list matters here: index 0 is the reach, 1 the watering
    // sphere, 2 the water reserve.
    ASSERT_EQ(UpgradePurchase::Buy(*level.upgradeAssets()[1]), UpgradePurchase::Result::Bought);
    EXPECT_GT(sphere(), sphereBefore);
    EXPECT_EQ(reserve(), reserveBefore);

    // The tank is nearly emptied first. A full tank afterwards can then only come from the refill
    // that goes with the purchase.
    Source().SetWaterAmount(1.0f);
    ASSERT_EQ(UpgradePurchase::Buy(*level.upgradeAssets()[2]), UpgradePurchase::Result::Bought);
    EXPECT_GT(reserve(), reserveBefore);
    EXPECT_EQ(Source().WaterAmount(), reserve()) << "refilled to the new capacity";
}

} // namespace
} // namespace Tovel
