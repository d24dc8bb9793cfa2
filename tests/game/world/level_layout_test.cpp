#include "engine/core/log.h"
#include "game/data/game_assets_loader.h"
#include "game/world/level_layout.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace Tovel {
namespace {

// Every layout in the content folder reads without a message, every world names one, and the
// fields are big enough and inside their ground.
TEST(LevelLayoutContent, EveryLayoutLoadsCleanly) {
    Engine::LogCapture log;
    const std::filesystem::path dir = DefaultContentDirectory() / "levels";
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::optional<LevelLayout> layout = LoadLevelLayout(entry.path());
        ASSERT_TRUE(layout) << entry.path();
        names.insert(entry.path().stem().string());
        EXPECT_EQ(layout->name, entry.path().stem().string());
        EXPECT_GE(layout->plantSpots.size(), 60u) << entry.path();
        const LayoutBox& ground = layout->ground;
        for (const LayoutPlantSpot& spot : layout->plantSpots) {
            EXPECT_LT(std::abs(spot.position.x - ground.center.x), ground.size.x / 2);
            EXPECT_LT(std::abs(spot.position.z - ground.center.z), ground.size.z / 2);
            EXPECT_EQ(RoundPlantPosition(spot.position), spot.position) << "stable save keys";
        }
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);

    const std::unique_ptr<GameAssets> assets = GameAssetsLoader::Load(DefaultContentDirectory());
    ASSERT_FALSE(assets->levels().empty());
    std::size_t previous = 0;
    for (const auto& level : assets->levels()) {
        EXPECT_TRUE(names.contains(level->layout)) << level->layout;
        const auto layout =
            LoadLevelLayout(LevelLayoutPath(DefaultContentDirectory(), level->layout));
        ASSERT_TRUE(layout);
        EXPECT_GE(layout->plantSpots.size(), previous) << "later worlds have more plants";
        previous = layout->plantSpots.size();
        EXPECT_GE(level->upgradeAssets.size(), LevelAsset::RequiredUpgradeCount);
    }
}

TEST(LevelLayoutParse, BadElementsAreNamedAndSkipped) {
    Engine::LogCapture log;
    const nlohmann::json content = nlohmann::json::parse(R"({
        "ground": {"center": [0, -0.5, 0], "size": [10, 1, 10]},
        "startPosition": [0, 0, 0],
        "waterSource": {"ropeStart": [0, 1, 0], "refillCenter": [0, 0, 0], "refillRadius": 1},
        "walls": [{"center": [0, 0, 0], "size": [1, -1, 1]}, {"center": [1, 0, 0], "size": [1, 1, 1]}],
        "plantSpots": [
            {"position": [1, 0, 1]},
            {"position": [1.001, 0, 1]},
            {"position": [2, 0]},
            {"position": [3, 0, 3], "timeToGrowthMultiplier": 0},
            {"position": [4, 0, 4], "category": "Cactus"},
            {"position": [5, 0, 5], "plantVisualIndex": 2, "category": "Fruit"}
        ]
    })");
    const std::optional<LevelLayout> layout = ParseLevelLayout(content, "test.json");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->walls.size(), 1u);
    ASSERT_EQ(layout->plantSpots.size(), 2u);
    EXPECT_EQ(layout->plantSpots[1].plantVisualIndex, 2);
    EXPECT_EQ(layout->plantSpots[1].category, PlantVisualCategory::Fruit);
    for (const char* field :
         {"test.json: walls[0].size", "test.json: plantSpots[1].position: another spot",
          "test.json: plantSpots[2].position", "test.json: plantSpots[3].timeToGrowthMultiplier",
          "test.json: plantSpots[4].category"}) {
        EXPECT_TRUE(log.Contains(field)) << field;
    }
}

TEST(LevelLayoutParse, MissingRequiredPartsGiveNothing) {
    Engine::LogCapture log;
    const nlohmann::json noWater = nlohmann::json::parse(R"({
        "ground": {"center": [0, 0, 0], "size": [10, 1, 10]}, "startPosition": [0, 0, 0],
        "plantSpots": []})");
    EXPECT_FALSE(ParseLevelLayout(noWater, "a.json"));
    EXPECT_TRUE(log.Contains("a.json: waterSource: missing field"));
    EXPECT_FALSE(LoadLevelLayout("/nonexistent/level.json"));
    EXPECT_FALSE(ParseLevelLayout(nlohmann::json::array(), "b.json"));
}

} // namespace
} // namespace Tovel
