/*
 * Checks the task spots and trading posts described by content files, without starting a game. The
 * first test loads the real assets and walks each world's layout, tasks before posts, because the
 * goods gathered from the tasks decide which trades make sense there. The second feeds a small
 * handwritten layout to the parser and expects the faulty entries to be dropped and named in the
 * log, while the good ones survive. Both capture the log before they load or parse, so messages
 * from that work can be examined.
 */
#include "engine/core/log.h"
#include "game/data/currency_asset.h"
#include "game/data/game_assets_loader.h"
#include "game/data/trade_asset.h"
#include "game/data/upgrade_asset.h"
#include "game/world/level_layout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Tovel {
namespace {

// Distance on the ground plane, ignoring height, because the rope may start above the ground. A
// difference of 3 in x and 4 in z gives 5 whatever y is.
float Flat(Engine::Vector3 a, Engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The task spots and trading posts of every world: what they name exists, the player can reach
// them with the hose at its first level, world 0 pays two goods and buys them for Soft and for
// a second currency, and later worlds have more of each.
TEST(WorkSpotContent, EveryWorldHasReachableTasksAndPostsThatMatch) {
    Engine::LogCapture log;
    const std::unique_ptr<GameAssets> assets = GameAssetsLoader::Load(DefaultContentDirectory());
    // With no levels the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(assets->levels().empty());
    std::size_t previousTasks = 0;
    std::size_t previousPosts = 0;
    for (std::size_t world = 0; world < assets->levels().size(); ++world) {
        const LevelAsset& level = *assets->levels()[world];
        const auto layout =
            LoadLevelLayout(LevelLayoutPath(DefaultContentDirectory(), level.layout));
        ASSERT_TRUE(layout) << level.layout;
        const UpgradeAsset& pipe = *level.upgradeAssets[LevelAsset::PipeSizeIndex];
        // Progress 0 is the length before any upgrade is bought, the shortest hose a player can
        // have.
        const float reach = pipe.GetUpgradeTotalValueFromProgress(0);
        std::set<std::string> paid;
        for (const LayoutTaskSpot& spot : layout->taskSpots) {
            const CurrencyAsset* currency = assets->GetCurrencyAsset(spot.currency);
            ASSERT_NE(currency, nullptr) << level.layout << ": " << spot.currency;
            EXPECT_TRUE(currency->stackable) << "tasks pay goods the player carries";
            // The player only has to touch the edge of the spot, so its radius extends the reach:
            // with a reach of 10 and a radius of 1.5, a centre 11.4 away still passes.
            EXPECT_LT(Flat(spot.position, layout->waterSource.ropeStart), reach + spot.radius)
                << level.layout << ": a task out of the hose's reach";
            paid.insert(spot.currency);
        }
        // These sets start empty for each world, so a good sold in one world cannot satisfy the
        // check of another.
        std::set<std::string> soldForSoft;
        std::set<std::string> paysInOther;
        for (const LayoutTradingPost& post : layout->tradingPosts) {
            EXPECT_LT(Flat(post.position, layout->waterSource.ropeStart), reach + post.radius)
                << level.layout << ": a post out of the hose's reach";
            for (const std::string& name : post.trades) {
                const TradeAsset* trade = assets->GetTradeAsset(name);
                ASSERT_NE(trade, nullptr) << level.layout << ": " << name;
                // The given currency is what the post pays, and the base currency is the good it
                // takes from the player.
                const std::string& given = trade->currencyGivenType->name;
                if (given == "Soft") {
                    soldForSoft.insert(trade->baseCurrencyType->name);
                } else if (!assets->GetCurrencyAsset(given)->stackable) {
                    paysInOther.insert(given);
                }
                // This relies on the task loop having filled the set of paid goods first.
                EXPECT_TRUE(paid.contains(trade->baseCurrencyType->name))
                    << level.layout << ": " << name << " buys a good no task of the world pays";
            }
        }
        if (world == 0) {
            EXPECT_GE(layout->taskSpots.size(), 2u);
            EXPECT_GE(paid.size(), 2u) << "two different goods";
            for (const std::string& good : paid) {
                EXPECT_TRUE(soldForSoft.contains(good)) << good << " is bought for Soft";
            }
            EXPECT_FALSE(paysInOther.empty()) << "a post pays a second currency, not a good";
        } else {
            // Each world is compared with the one just before it, so the counts must rise
            // strictly: after a world with 2 tasks, the next needs at least 3.
            EXPECT_GT(layout->taskSpots.size(), previousTasks) << level.layout;
            EXPECT_GT(layout->tradingPosts.size(), previousPosts) << level.layout;
        }
        previousTasks = layout->taskSpots.size();
        previousPosts = layout->tradingPosts.size();
    }
    // This covers each trade in the assets, even one that no post names. Comparing pointers shows
    // that a trade refers to the registered upgrade itself and not to a lookalike with the same
    // name.
    for (const auto& trade : assets->tradeAssets) {
        if (trade->upgradeAsset != nullptr) {
            EXPECT_EQ(assets->GetUpgradeAsset(trade->upgradeAsset->name), trade->upgradeAsset);
        }
    }
    // The capture has been open since before the load, so an error logged while reading the assets
    // or a layout fails the test too.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST(WorkSpotContent, BadSpotsAreNamedAndSkipped) {
    Engine::LogCapture log;
    // Each rejected entry has a single fault: an unknown size, an empty currency, a negative
    // radius, an empty trade list or no trade list. The first entry of each list is good, and its
    // task spot also shows that the radius may be left out.
    const nlohmann::json content = nlohmann::json::parse(R"({
        "ground": {"center": [0, -0.5, 0], "size": [10, 1, 10]},
        "startPosition": [0, 0, 0],
        "waterSource": {"ropeStart": [0, 1, 0], "refillCenter": [0, 0, 0], "refillRadius": 1},
        "taskSpots": [
            {"position": [1, 0, 1], "currency": "Corn", "size": "MediumTask", "rotation": 90},
            {"position": [2, 0, 1], "currency": "Corn", "size": "HugeTask"},
            {"position": [3, 0, 1], "currency": "", "radius": 1},
            {"position": [4, 0, 1], "currency": "Corn", "radius": -2}
        ],
        "tradingPosts": [
            {"position": [1, 0, -1], "trades": ["CornToSoft", "TomatoToSoft"]},
            {"position": [2, 0, -1], "trades": []},
            {"position": [3, 0, -1]}
        ]
    })");
    const std::optional<LevelLayout> layout = ParseLevelLayout(content, "spots.json");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->taskSpots.size(), 1u);
    EXPECT_EQ(layout->taskSpots[0].size, TaskBehaviour::TaskSize::MediumTask);
    EXPECT_EQ(layout->taskSpots[0].rotation, 90.0f);
    ASSERT_EQ(layout->tradingPosts.size(), 1u);
    EXPECT_EQ(layout->tradingPosts[0].trades.size(), 2u);
    // The index in a message is the position in the source list, counted from zero, not the
    // position among the entries that were kept.
    EXPECT_TRUE(log.Contains("taskSpots[1].size"));
    EXPECT_TRUE(log.Contains("taskSpots[2].currency"));
    EXPECT_TRUE(log.Contains("taskSpots[3].radius"));
    EXPECT_TRUE(log.Contains("tradingPosts[1].trades"));
    EXPECT_TRUE(log.Contains("tradingPosts[2].trades"));
}

} // namespace
} // namespace Tovel
