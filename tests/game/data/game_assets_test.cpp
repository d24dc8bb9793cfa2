/*
 * Builds GameAssets by hand, without files or the loader, and checks what Initialize derives from
 * the plain lists. A test fills the public lists, calls Initialize, then asks the lookups, which
 * give null for an unknown key. The lists own most assets through unique_ptr while lookups hand
 * out plain pointers into them, so many checks compare addresses. Where two entries share a key,
 * the later one wins, and calling Initialize again rebuilds the result from the lists as they are
 * then.
 */
#include "game/data/game_assets.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

std::unique_ptr<CurrencyAsset> Currency(std::string name, Engine::Color color = {}) {
    auto currency = std::make_unique<CurrencyAsset>();
    currency->name = std::move(name);
    currency->currencyColor = color;
    return currency;
}

std::unique_ptr<PlantVisualDescription> Plant(std::string name, PlantVisualCategory category) {
    auto visual = std::make_unique<PlantVisualDescription>();
    visual->name = std::move(name);
    visual->category = category;
    return visual;
}

TEST(GameAssets, CurrencyDictionaryTakesMainThenSecondaryLaterWins) {
    GameAssets assets;
    assets.mainCurrencyAssetList.push_back(Currency("Soft"));
    assets.mainCurrencyAssetList.push_back(Currency("Corn", Engine::Color::Red()));
    assets.secondaryCurrencyAssetList.push_back(Currency("Corn", Engine::Color::Blue()));
    assets.Initialize();

    ASSERT_NE(assets.GetCurrencyAsset("Soft"), nullptr);
    EXPECT_EQ(assets.GetCurrencyAsset("Corn"), assets.secondaryCurrencyAssetList[0].get());
    EXPECT_EQ(assets.GetCurrencyAsset("Gold"), nullptr);
    // Three assets but two names: both Corn entries share one place in the dictionary.
    EXPECT_EQ(assets.currencyAssetDictionary.size(), 2u);

    // Initialising again starts from an empty dictionary.
    assets.secondaryCurrencyAssetList.clear();
    // Clearing the list destroyed the blue Corn that the dictionary referred to, so no lookup may
    // come between the clear and this call.
    assets.Initialize();
    EXPECT_EQ(assets.GetCurrencyAsset("Corn"), assets.mainCurrencyAssetList[1].get());
}

// A visual with several categories forms a group of its own and is not added to the group of each:
// Flower, Tree and Fruit with Shrub make 3 groups.
TEST(GameAssets, PlantVisualsAreGroupedByExactCategoryInOrder) {
    GameAssets assets;
    assets.plantVisuals.push_back(Plant("Daisy", PlantVisualCategory::Flower));
    assets.plantVisuals.push_back(Plant("Apple", PlantVisualCategory::Tree));
    assets.plantVisuals.push_back(Plant("Tulip", PlantVisualCategory::Flower));
    assets.plantVisuals.push_back(Plant(
        "Berry", static_cast<PlantVisualCategory>(static_cast<int>(PlantVisualCategory::Fruit) |
                                                  static_cast<int>(PlantVisualCategory::Shrub))));
    assets.Initialize();

    const auto& byCategory = assets.plantVisualsByCategory();
    ASSERT_EQ(byCategory.size(), 3u);
    const auto& flowers = byCategory.at(PlantVisualCategory::Flower);
    ASSERT_EQ(flowers.size(), 2u);
    EXPECT_EQ(flowers[0]->name, "Daisy");
    EXPECT_EQ(flowers[1]->name, "Tulip");
    EXPECT_EQ(byCategory.count(PlantVisualCategory::Fruit), 0u);
    // The index is the place in plantVisuals, where Tulip is at 2, and not its place 1 within the
    // group.
    EXPECT_EQ(assets.IndexOfPlantVisual(flowers[1]), 2);
    // The search goes by address, so a visual that is not in the list gives -1.
    PlantVisualDescription stranger;
    EXPECT_EQ(assets.IndexOfPlantVisual(&stranger), -1);
}

TEST(GameAssets, CollectiblesAndButtonPresetsByKey) {
    GameAssets assets;
    // Both entries have the same type, so only the second can be reached through the dictionary.
    assets.collectibleAchievementAssetList.push_back({CollectibleType::MIAMI, "a", {}, "first"});
    assets.collectibleAchievementAssetList.push_back({CollectibleType::MIAMI, "b", {}, "second"});
    auto blue = std::make_unique<ButtonColorPreset>();
    blue->name = "Blue";
    assets.buttonColorPresets.push_back(std::move(blue));
    assets.Initialize();

    EXPECT_EQ(assets.collectibleAchievementAssetDictionary.at(CollectibleType::MIAMI)->description,
              "second");
    ASSERT_NE(assets.GetButtonColorPreset("Blue"), nullptr);
    EXPECT_EQ(assets.GetButtonColorPreset("Red"), nullptr);
}

TEST(GameAssets, InitializeFunctionsRunByNameAndUnknownOnesAreSkipped) {
    GameAssets assets;
    assets.vokGameAssets.buffAssetList.push_back({BuffType::Task, "slow", {}, {}});
    assets.vokGameAssets.buffAssetList.push_back({BuffType::Task, "fast", {}, {}});
    assets.vokGameAssets.buffAssetList.push_back({BuffType::Money, "money", {}, {}});

    // An unknown name alone: Initialize carries on, but the buffs stay out of reach although their
    // list is filled, because only InitializeVok makes them available.
    assets.initializeFunctions = {"NoSuchOperation"};
    assets.Initialize();
    EXPECT_EQ(assets.vokGameAssets.GetBuffAsset(BuffType::Task), nullptr);

    // The unknown name comes first to show that it does not stop the ones after it.
    assets.initializeFunctions = {"NoSuchOperation", "InitializeVok"};
    assets.Initialize();
    ASSERT_NE(assets.vokGameAssets.GetBuffAsset(BuffType::Task), nullptr);
    EXPECT_EQ(assets.vokGameAssets.GetBuffAsset(BuffType::Task)->name, "fast");
    EXPECT_EQ(assets.vokGameAssets.GetBuffAsset(BuffType::Money)->name, "money");
}

TEST(GameAssets, LevelsUpgradesTradesAndContentInfosLookUp) {
    GameAssets assets;
    auto upgrade = std::make_unique<UpgradeAsset>();
    upgrade->name = "Pipe";
    // Taken before the move: moving a unique_ptr passes on ownership but leaves the object at its
    // address, so the pointer can be compared later.
    const UpgradeAsset* pipe = upgrade.get();
    assets.upgradeAssets.push_back(std::move(upgrade));
    auto trade = std::make_unique<TradeAsset>();
    trade->name = "CornToSoft";
    assets.tradeAssets.push_back(std::move(trade));
    auto level = std::make_unique<LevelAsset>();
    level->name = "Garden";
    // Levels go in through AddLevel and are read through levels(), unlike the lists that are
    // filled directly.
    assets.AddLevel(std::move(level));
    assets.Initialize();

    EXPECT_EQ(assets.GetUpgradeAsset("Pipe"), pipe);
    EXPECT_EQ(assets.GetUpgradeAsset("Reserve"), nullptr);
    ASSERT_NE(assets.GetTradeAsset("CornToSoft"), nullptr);
    EXPECT_EQ(assets.GetTradeAsset("Nope"), nullptr);
    ASSERT_EQ(assets.levels().size(), 1u);
    // A level made by hand counts as usable without further steps, as GetLevel would otherwise
    // give null.
    EXPECT_EQ(assets.GetLevel(0)->name, "Garden");
    EXPECT_EQ(assets.GetLevel(1), nullptr);
    EXPECT_EQ(assets.GetUnlockableContentInfo(UnlockableContentType::HAIRCUT), nullptr);
}

} // namespace
} // namespace Tovel
