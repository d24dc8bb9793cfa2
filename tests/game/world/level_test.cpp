/*
 * Checks how a level turns a plant total and bloom events into a completion ratio, and how
 * reaching its threshold marks it complete and moves the saved progression forward. Some tests
 * raise the static signals by hand on a bare level, so the numbers are exact; others load a real
 * world and look at what it counts, saves or offers. The order matters in the bare tests: the
 * level exists first, then the plant total is raised, then the blooms.
 */
#include "tests/game/world/world_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Tovel {
namespace {

class LevelTest : public Testing::WorldFixture {
protected:
    // A lone level with no game manager: it is its own reference for the threshold.
    Level& LoneLevel(float threshold = 0.8f) {
        Level& level = GetEngine().CreateGameObject("Level").AddComponent<Level>();
        level.completionRatioToNextWorld = threshold;
        return level;
    }
    // Raises the static bloom signal with no plant behind it, so a test sets the exact number of
    // blooms a listening level counts.
    void Bloom(int count) {
        for (int i = 0; i < count; ++i) {
            Plant::onPlantBloom.Raise();
        }
    }
};

TEST_F(LevelTest, CompletesOnceAtTheThresholdAndRecordsProgression) {
    StartGame();
    Level& level = LoneLevel();
    std::vector<float> ratios;
    int completions = 0;
    auto onRatio = Level::onCompletionChange.Connect([&](float r) { ratios.push_back(r); });
    auto onComplete = Level::onWorldComplete.Connect([&] { ++completions; });
    // Progression becomes the completed index plus one, so finishing world 1 is expected to record
    // 2.
    ApplicationManager::datas().SetCurrentWorldIndex(1);

    PlantManager::onPlantManagerInit.Raise(10);
    Bloom(7);
    EXPECT_FALSE(level.isCompleted);
    Bloom(1);
    EXPECT_TRUE(level.isCompleted) << "8 of 10 reaches exactly 0.8";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ApplicationManager::datas().worldProgression(), 2);
    Bloom(2);
    EXPECT_EQ(completions, 1);
    // One report comes from the plant total and one from each bloom, 1 + 7 + 1 + 2 = 11, so
    // reports go on after completion.
    ASSERT_EQ(ratios.size(), 11u);
    EXPECT_EQ(ratios.front(), 0.0f);
    EXPECT_FLOAT_EQ(ratios.back(), 1.0f);
}

TEST_F(LevelTest, AFieldWithoutPlantsNeverCompletesAndReportsZero) {
    StartGame();
    // Any ratio, even 0, meets a threshold of 0, so only the missing plants can hold completion
    // back.
    Level& level = LoneLevel(0.0f);
    std::vector<float> ratios;
    auto onRatio = Level::onCompletionChange.Connect([&](float r) { ratios.push_back(r); });
    PlantManager::onPlantManagerInit.Raise(0);
    Bloom(1);
    EXPECT_FALSE(level.isCompleted);
    for (float r : ratios) {
        EXPECT_FALSE(std::isnan(r));
    }
}

TEST_F(LevelTest, ACompletedWorldCompletesAgainWhenLoadedAndProgressionStays) {
    StartGame();
    LoadWorld(0);
    const auto total = static_cast<int>(Plants().size());
    // Rounded up because the ratio must reach the threshold: 10 plants at 0.75 give 7.5, so 8 must
    // bloom.
    const int needed =
        static_cast<int>(std::ceil(CurrentLevel().completionRatioToNextWorld * total));
    for (int i = 0; i < needed; ++i) {
        Plants()[static_cast<std::size_t>(i)]->m_timeToGrowthMultiplier = 0.001f;
        // Outside a physics step this is a frame's worth of water: plenty.
        Plants()[static_cast<std::size_t>(i)]->Watering();
    }
    ASSERT_TRUE(CurrentLevel().isCompleted);
    EXPECT_EQ(ApplicationManager::datas().worldProgression(), 1);

    int completions = 0;
    // Connected before the load, or the completion raised during loading would be missed.
    auto onComplete = Level::onWorldComplete.Connect([&] { ++completions; });
    LoadWorld(0);
    EXPECT_EQ(completions, 1) << "the new level instance completes during loading";
    EXPECT_EQ(CurrentLevel().bloomedPlantCount(), needed);
    EXPECT_EQ(ApplicationManager::datas().worldProgression(), 1);
}

TEST_F(LevelTest, PlantManagerCountsOnlyActivePlants) {
    StartGame();
    Level& level = LoneLevel();
    Engine::GameObject& field = level.GetGameObject().CreateChild("Plants");
    PlantManager& manager = field.AddComponent<PlantManager>();
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject& spot = field.CreateChild("Plant");
        spot.AddComponent<Plant>();
        spot.SetActive(i != 2);
    }
    // Runs after the active flags are set, because this is where the four remaining spots are
    // counted.
    manager.Init();
    EXPECT_EQ(manager.levelPlantCount(), 4);
    EXPECT_EQ(level.totalPlantCount(), 4);
}

TEST_F(LevelTest, UpgradeRolesComeFromTheCurrentLevel) {
    StartGame();
    EXPECT_EQ(Level::pipeSizeUpgradeAsset(), nullptr) << "no current level yet";
    LoadWorld(1);
    ASSERT_NE(Level::pipeSizeUpgradeAsset(), nullptr);
    EXPECT_EQ(Level::pipeSizeUpgradeAsset()->name, "World2_PipeSize");
    EXPECT_EQ(Level::wateringSizeUpgradeAsset()->name, "World2_WateringSize");
    EXPECT_EQ(Level::maxWaterAmountUpgradeAsset()->name, "World2_WaterReserve");
    // Two entries leave nothing for the third role, so the lookup must return null and log.
    CurrentLevel().m_upgradeAssets.resize(2);
    EXPECT_EQ(Level::maxWaterAmountUpgradeAsset(), nullptr);
    EXPECT_TRUE(GetLog().Contains("no maximum water amount upgrade"));
}

TEST(WorldIndex, WrapsWithoutDividingByZeroOrGoingNegative) {
    // In C++ -4 % 3 is -1, so a plain remainder would be negative where 2 is expected; a count of
    // 0 has no valid index and gives an empty result.
    const struct {
        std::int64_t index;
        std::size_t count;
        std::optional<std::size_t> wrapped;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {7, 3, 1}, {-1, 3, 2}, {-4, 3, 2}, {5, 0, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(WrapWorldIndex(c.index, c.count), c.wrapped) << c.index << " of " << c.count;
    }
}

} // namespace
} // namespace Tovel
