/*
 * Waters plants in a loaded world and checks their growth, the payment for a bloom, the rest and
 * bonus bloom that follow, and what the saved data keeps. A typical test picks a plant out of the
 * player's reach, sets its growth multiplier, attaches a waterer and advances time, so the result
 * follows from the seconds of water. Saved records are looked up by plant position, which lets a
 * test find the same spot again after a reload has built new plants. The last test checks the
 * rounding of positions on its own, without a world.
 */
#include "game/world/level_layout.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Testing::Waterer;

class PlantTest : public Testing::WorldFixture {
protected:
    // The plant farthest from where the player stands, so the jet never reaches it.
    Plant& FarPlant(std::size_t rank = 0) {
        // Sorts a local list by squared distance, which gives the same order as distance. The
        // lookup at the end throws if the world has too few plants for the rank, so the test fails
        // instead of reading out of range.
        std::vector<Plant*> plants = Plants();
        const Engine::Vector3 start = CurrentLevel().startPosition();
        std::sort(plants.begin(), plants.end(), [&](Plant* a, Plant* b) {
            return (a->GetTransform().GetPosition() - start).SqrMagnitude() >
                   (b->GetTransform().GetPosition() - start).SqrMagnitude();
        });
        return *plants.at(rank);
    }
    // Each call makes its own waterer object, so two plants can be watered side by side. The tests
    // do not stop it, so time advanced later in the same world is also watering time.
    Waterer& WaterOnSteps(Plant& plant) {
        Waterer& waterer = GetEngine().CreateGameObject("Waterer").AddComponent<Waterer>();
        waterer.plant = plant;
        return waterer;
    }
    // Finds the record by position, so it serves whichever plant stands at that spot. The pointer
    // leads into the saved data and is not a copy.
    const PlantsDatas* Saved(const Plant& plant) {
        return ApplicationManager::datas().GetPlantDatas(plant.GetTransform().GetPosition());
    }
};

// Level factor 1, spot factor 3: three seconds of water bloom it, the next four seconds of
// water do nothing, three more give a bonus bloom.
TEST_F(PlantTest, BloomRestAndBonusBloomOnFixedSteps) {
    StartGame();
    LoadWorld(0);
    Plant& plant = FarPlant();
    plant.m_timeToGrowthMultiplier = 3.0f;
    // Set here so that the loaded level's own factor cannot change the timings: 1 x 3 = 3 seconds
    // of water.
    CurrentLevel().globalTimeToGrowthMultiplier = 1.0f;
    const std::uint64_t before = Soft();
    WaterOnSteps(plant);

    // Stops just short of the bloom: 2.9 / 3 is about 0.967. The tolerance of 0.02 is worth 0.06
    // seconds of water, which leaves room for rounding to whole steps.
    Advance(2.9);
    EXPECT_FALSE(plant.bloomed());
    EXPECT_NEAR(plant.growthProgression(), 2.9f / 3.0f, 0.02f);
    Advance(0.15);
    ASSERT_TRUE(plant.bloomed());
    EXPECT_EQ(plant.growthProgression(), 1.0f);
    EXPECT_EQ(Soft(), before + CurrentLevel().bloomCurrencyGain);

    // The total is now 2.9 + 0.15 + 3.8 = 6.85 seconds, still inside the rest that ends at about
    // 7. The next 3.3 seconds bring it to 10.15, just past the bonus bloom at about 10.
    Advance(3.8);
    EXPECT_EQ(plant.growthProgression(), 1.0f) << "resting after a bloom";
    Advance(3.3);
    EXPECT_EQ(Soft(),
              before + CurrentLevel().bloomCurrencyGain + CurrentLevel().bonusBloomCurrencyGain);
    EXPECT_EQ(plant.growthProgression(), 1.0f);
    // The bonus bloom starts a new rest of about four seconds, of which only some 0.15 has run
    // down.
    EXPECT_GT(plant.bonusGrowthCooldown(), 3.0f);
}

TEST_F(PlantTest, SeedGrowsFromItsOwnSize) {
    StartGame();
    LoadWorld(0);
    Plant& plant = FarPlant();
    plant.m_timeToGrowthMultiplier = 3.0f;
    CurrentLevel().globalTimeToGrowthMultiplier = 1.0f;
    const float seed = plant.plantVisual()->GetTransform().GetLocalScale().x;
    WaterOnSteps(plant);
    float previous = seed;
    // Ten rounds of 0.2 seconds make 2 of the 3 seconds needed, so the plant is still growing at
    // the end and its scale stays below full size.
    for (int i = 0; i < 10; ++i) {
        Advance(0.2);
        const float scale = plant.plantVisual()->GetTransform().GetLocalScale().x;
        EXPECT_GE(scale, previous) << "after " << (i + 1) * 0.2 << " s of water";
        previous = scale;
    }
    EXPECT_GT(previous, seed);
    EXPECT_LT(previous, 1.0f);
}

TEST_F(PlantTest, OvershootClampsToExactlyOneAndBloomsOnce) {
    StartGame();
    LoadWorld(0);
    Plant& plant = FarPlant();
    // A millisecond of water is enough, so the first step overshoots by far. The exact comparison
    // with 1 shows that the excess is cut off, and the water that follows must not raise a second
    // bloom.
    plant.m_timeToGrowthMultiplier = 0.001f;
    int blooms = 0;
    auto counting = Plant::onPlantBloom.Connect([&] { ++blooms; });
    WaterOnSteps(plant);
    Advance(0.1);
    EXPECT_EQ(plant.growthProgression(), 1.0f);
    EXPECT_EQ(blooms, 1);
}

TEST_F(PlantTest, WithoutBonusBloomABloomedPlantIgnoresWater) {
    StartGame([](GameConfig& config) { config.game.canBonusBloom = false; });
    LoadWorld(0);
    CurrentLevel().globalTimeToGrowthMultiplier = 1.0f;
    Plant& plant = FarPlant();
    plant.m_timeToGrowthMultiplier = 0.1f;
    WaterOnSteps(plant);
    Advance(0.2);
    ASSERT_TRUE(plant.bloomed());
    const std::uint64_t afterBloom = Soft();
    // Much longer than the rest and regrowth take when bonus blooms are on, so a second payment
    // would have shown up by now.
    Advance(10.0);
    EXPECT_EQ(Soft(), afterBloom);
    EXPECT_EQ(plant.growthProgression(), 1.0f);
}

// Only blooms reach the saved record; at the next load a bloomed plant is restored bloomed
// without paying and counts on the gauge, and a half-grown one starts again from 0.
TEST_F(PlantTest, OnlyBloomsAreSavedAndRestored) {
    StartGame();
    LoadWorld(0);
    CurrentLevel().globalTimeToGrowthMultiplier = 1.0f;
    Plant& bloomer = FarPlant(0);
    Plant& halfway = FarPlant(1);
    bloomer.m_timeToGrowthMultiplier = 0.1f;
    halfway.m_timeToGrowthMultiplier = 10.0f;
    // Copied before the reload, which builds new plants; the references above must not be used
    // after it.
    const Engine::Vector3 bloomerAt = bloomer.GetTransform().GetPosition();
    const Engine::Vector3 halfwayAt = halfway.GetTransform().GetPosition();
    const std::int32_t bloomerVisual = bloomer.plantVisualIndex();
    WaterOnSteps(bloomer);
    WaterOnSteps(halfway);
    Advance(1.0);
    ASSERT_TRUE(bloomer.bloomed());
    // One second of the ten needed gives about 0.1, so the plant has really grown although its
    // record still says 0.
    ASSERT_GT(halfway.growthProgression(), 0.05f);
    EXPECT_EQ(Saved(bloomer)->growthProgression, 1.0f);
    EXPECT_EQ(Saved(halfway)->growthProgression, 0.0f);
    const std::uint64_t soft = Soft();

    LoadWorld(0);
    Plant* restored = nullptr;
    Plant* restarted = nullptr;
    for (Plant* plant : Plants()) {
        if (plant->GetTransform().GetPosition() == bloomerAt) {
            restored = plant;
        }
        if (plant->GetTransform().GetPosition() == halfwayAt) {
            restarted = plant;
        }
    }
    ASSERT_NE(restored, nullptr);
    ASSERT_NE(restarted, nullptr);
    EXPECT_TRUE(restored->bloomed());
    EXPECT_EQ(restored->plantVisualIndex(), bloomerVisual);
    EXPECT_EQ(restarted->growthProgression(), 0.0f);
    EXPECT_EQ(Soft(), soft) << "a restored bloom pays nothing";
    EXPECT_EQ(CurrentLevel().bloomedPlantCount(), 1);
    EXPECT_EQ(CurrentLevel().totalPlantCount(), static_cast<std::int32_t>(Plants().size()));
    Advance(1.0);
    EXPECT_EQ(restored->plantVisual()->GetTransform().GetLocalScale().x, 1.0f)
        << "full size after the bloom tween";
}

TEST_F(PlantTest, InitRecordsPresetVisualsAndDrawsOnlyExistingOnes) {
    StartGame();
    LoadWorld(0);
    for (Plant* plant : Plants()) {
        ASSERT_TRUE(plant->isInit());
        const PlantsDatas* saved = Saved(*plant);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->plantTypeIndex, plant->plantVisualIndex());
        EXPECT_EQ(saved->growthProgression, 0.0f);
        // The sign is checked before the cast below, because a negative index would turn into a
        // huge unsigned one.
        ASSERT_GE(plant->plantVisualIndex(), 0);
        const auto& visuals = ApplicationManager::assets().plantVisuals;
        ASSERT_LT(static_cast<std::size_t>(plant->plantVisualIndex()), visuals.size());
        // Spots of a category draw a visual of that category.
        if (plant->plantVisualCategory != PlantVisualCategory::None) {
            EXPECT_EQ(visuals[static_cast<std::size_t>(plant->plantVisualIndex())]->category,
                      plant->plantVisualCategory);
        }
        const Engine::Vector3 p = plant->GetTransform().GetPosition();
        // Rounding must leave the position unchanged, so that the live position and the rounded
        // one name the same spot.
        EXPECT_EQ(RoundPlantPosition(p), p);
    }
}

TEST_F(PlantTest, ASavedVisualOutsideTheRegistryIsReplacedWithAWarning) {
    StartGame();
    LoadWorld(0);
    Plant& plant = FarPlant();
    PlantsDatas* saved =
        ApplicationManager::datas().GetPlantDatas(plant.GetTransform().GetPosition());
    // Edits the record in place. The growth of 1 marks the plant as bloomed, so the test also
    // shows that replacing the visual keeps the bloom.
    saved->plantTypeIndex = 999;
    saved->growthProgression = 1.0f;
    LoadWorld(0);
    EXPECT_TRUE(GetLog().Contains("Saved plant visual 999 does not exist"));
    // Read through the pointer taken before the load: the stored record itself is corrected, not
    // just the new plant.
    EXPECT_LT(saved->plantTypeIndex, 999);
    EXPECT_EQ(CurrentLevel().bloomedPlantCount(), 1);
}

// A visual that did not load from the content keeps its place and is never drawn.
TEST_F(PlantTest, ASavedVisualThatDidNotLoadIsReplacedWithAWarning) {
    StartGame();
    GameAssets& assets = ApplicationManager::assets();
    assets.plantVisuals[0]->usable = false;
    // Run again so that the cleared flag counts before the world draws its visuals.
    assets.Initialize();
    LoadWorld(0);
    Plant& plant = FarPlant();
    PlantsDatas* saved =
        ApplicationManager::datas().GetPlantDatas(plant.GetTransform().GetPosition());
    // The first load created this record. Index 0 lies inside the registry, so a range check alone
    // would accept it; the second load has to notice that the visual is unusable.
    saved->plantTypeIndex = 0;
    LoadWorld(0);
    EXPECT_TRUE(GetLog().Contains("Saved plant visual 0 does not exist"));
    EXPECT_GT(saved->plantTypeIndex, 0);
    for (Plant* each : Plants()) {
        EXPECT_NE(each->plantVisualIndex(), 0);
    }
}

TEST(PlantPosition, RoundsToHundredthsHalvesToEven) {
    // 0.125 scales to 12.5 and goes down to the even 12, 0.135 to about 13.5 and up to 14, and
    // -1.005 to about -100.5 and then to -100.
    const struct {
        float in;
        float out;
    } cases[] = {
        {0.125f, 0.12f}, {0.135f, 0.14f}, {-1.005f, -1.0f}, {2.0f, 2.0f}, {3.14159f, 3.14f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(RoundPlantPosition({c.in, 0.0f, 0.0f}).x, c.out) << c.in;
    }
}

} // namespace
} // namespace Tovel
