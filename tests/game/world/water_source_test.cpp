/*
 * Checks the watering hose's water reserve in a running world: draining, refilling, the jet,
 * upgrades and the growth of plants. Each test calls SetUpWorld, which boots the game, loads world
 * 0 and only then listens to the water reports, and after that reaches the live source through
 * Source(). Some tests move the player and let time run, so that the refill zone and the jet act
 * by themselves; others call the source's own methods directly to isolate one rule.
 */
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class WaterSourceTest : public Testing::WorldFixture {
protected:
    // This is not the framework's SetUp, so a test has to call it before Source(), which
    // dereferences the source of the loaded world.
    void SetUpWorld() {
        StartGame();
        LoadWorld(0);
        m_updates = WaterSource::onWaterAmountUpdated.Connect([this](float current, float maximum) {
            last = {current, maximum};
        });
    }
    bool JetPlaying() { return Source().m_waterPS->IsPlaying(); }
    void Buy(const UpgradeAsset& upgrade) { upgrade.Upgrade(ApplicationManager::datas()); }

    // Starts at a value the source does not report, since amounts are clamped at zero, so a match
    // proves that an update arrived.
    std::pair<float, float> last{-1.0f, -1.0f};

private:
    Engine::Connection m_updates;
};

TEST_F(WaterSourceTest, StartsFullAndDrainsToZeroOutsideTheZone) {
    SetUpWorld();
    WaterSource& source = Source();
    EXPECT_EQ(source.maxWaterAmount, 10.0f) << "level 0 of the reserve upgrade";
    EXPECT_NEAR(source.WaterAmount(), 10.0f, 0.2f);
    EXPECT_TRUE(JetPlaying());
    // The reserve loses one unit per second: four seconds leave 6 of 10. The next ten seconds ask
    // for more than is left, so the exact zero shows the clamp.
    Advance(4.0);
    EXPECT_NEAR(source.WaterAmount(), 6.0f, 0.2f);
    Advance(10.0);
    EXPECT_EQ(source.WaterAmount(), 0.0f);
    EXPECT_FALSE(JetPlaying());
    EXPECT_EQ(last, std::make_pair(0.0f, 10.0f));
}

TEST_F(WaterSourceTest, RefillsAtTheConfiguredRateUpToCapacity) {
    SetUpWorld();
    WaterSource& source = Source();
    // The fixture sets a refill time of 2 s, so a capacity of 10 comes back at 5 per second.
    // Restarted from about 5, three more seconds would give 20 without the upper clamp.
    source.SetWaterAmount(0.0f);
    source.StartRefill();
    Advance(1.0);
    EXPECT_NEAR(source.WaterAmount(), 5.0f, 0.2f) << "half of an empty reserve in 1 of 2 s";
    source.StopRefill();
    const float partial = source.WaterAmount();
    source.StartRefill();
    Advance(3.0);
    EXPECT_EQ(source.WaterAmount(), 10.0f);
    EXPECT_GT(partial, 0.0f);
    source.SetWaterAmount(-5.0f);
    EXPECT_EQ(source.WaterAmount(), 0.0f);
    source.SetWaterAmount(50.0f);
    EXPECT_EQ(source.WaterAmount(), 10.0f);
}

// Entering the zone stops the jet even with water left; leaving restarts it only with water.
TEST_F(WaterSourceTest, TheJetStopsInTheZoneAndRestartsOnlyWithWater) {
    SetUpWorld();
    WaterSource& source = Source();
    const Engine::Vector3 outside = CurrentLevel().startPosition();
    PlacePlayer(source.refillCenter());
    Advance(0.2);
    ASSERT_TRUE(source.refilling());
    EXPECT_FALSE(JetPlaying());
    PlacePlayer(outside);
    Advance(0.2);
    EXPECT_FALSE(source.refilling());
    EXPECT_TRUE(JetPlaying());

    // No time passes between these calls, so the refill cannot add water before StopRefill decides
    // whether the jet may restart.
    source.StartRefill();
    source.SetWaterAmount(0.0f);
    source.StopRefill();
    Step(5);
    EXPECT_FALSE(JetPlaying()) << "leaving dry keeps the jet off";
}

TEST_F(WaterSourceTest, NoWateringWhileRefillingOrDry) {
    SetUpWorld();
    WaterSource& source = Source();
    Plant& plant = *Plants().front();
    Engine::Collider& collider = *plant.m_collider;
    source.StartRefill();
    source.OnWateringStay(collider);
    EXPECT_EQ(plant.growthProgression(), 0.0f);
    source.StopRefill();
    source.SetWaterAmount(0.0f);
    source.OnWateringStay(collider);
    EXPECT_EQ(plant.growthProgression(), 0.0f);
    // The same call with water and no refill does grow the plant, which shows that the two zeros
    // above come from the refusals.
    source.SetWaterAmount(5.0f);
    source.OnWateringStay(collider);
    EXPECT_GT(plant.growthProgression(), 0.0f);
}

TEST_F(WaterSourceTest, UpgradesRecomputeOnlyWhatTheyName) {
    SetUpWorld();
    WaterSource& source = Source();
    const float reach = source.maxRopeDistance;
    const float stretch = source.stretchScale();
    const float radius = source.m_wateringCollider->GetRadius();

    Buy(*Level::maxWaterAmountUpgradeAsset());
    EXPECT_NEAR(source.maxWaterAmount, 11.5f, 1e-4f);
    EXPECT_EQ(source.WaterAmount(), source.maxWaterAmount) << "buying refills";
    EXPECT_EQ(source.maxRopeDistance, reach);
    EXPECT_EQ(Movement().maxRopeDistance, reach);

    // The player's movement keeps its own copy of the reach and its square, 112.36 for 10.6, and
    // both have to follow the source.
    Buy(*Level::pipeSizeUpgradeAsset());
    EXPECT_NEAR(source.maxRopeDistance, 10.6f, 1e-4f);
    EXPECT_NEAR(Movement().maxRopeDistance, 10.6f, 1e-4f);
    EXPECT_NEAR(Movement().sqrMaxRopeDistance, 10.6f * 10.6f, 1e-3f);
    EXPECT_NE(source.stretchScale(), stretch);
    EXPECT_EQ(source.m_wateringCollider->GetRadius(), radius);

    Buy(*Level::wateringSizeUpgradeAsset());
    // Radius and centre grow together, 1.2 to 1.272, which keeps the near edge of the volume at
    // its origin.
    EXPECT_NEAR(source.m_wateringCollider->GetRadius(), 1.2f * 1.06f, 1e-4f);
    EXPECT_NEAR(source.m_wateringCollider->GetCenter().z, 1.2f * 1.06f, 1e-4f);
}

TEST_F(WaterSourceTest, JetSettingsFollowTheWateringLevelOverItsMaximum) {
    SetUpWorld();
    WaterSource& source = Source();
    auto& upgrade = const_cast<UpgradeAsset&>(*Level::wateringSizeUpgradeAsset());
    const auto jet = [&] {
        return source.m_waterPS->GetParticleSystem().emission.rateOverTime;
    };
    EXPECT_FLOAT_EQ(jet(), 7.0f);
    for (int i = 0; i < upgrade.maxUpgradeLevel; ++i) {
        ApplicationManager::datas().IncreaseUpgradeLevel(upgrade.name);
    }
    // The levels were raised in the game's data rather than bought, so the new size is applied by
    // hand.
    source.UpdateWateringSize();
    EXPECT_FLOAT_EQ(jet(), 30.0f);
    // The level reached above stays in the data; only the maximum it is compared with becomes
    // unusable.
    upgrade.maxUpgradeLevel = -1;
    source.UpdateWateringSize();
    EXPECT_FLOAT_EQ(jet(), 7.0f) << "no maximum keeps the first settings";
}

TEST_F(WaterSourceTest, TheJetWatersPlantsInFrontOfThePlayer) {
    SetUpWorld();
    CurrentLevel().globalTimeToGrowthMultiplier = 1.0f;
    Plant& plant = *Plants().front();
    const Engine::Vector3 at = plant.GetTransform().GetPosition();
    // The plant stands 1.7 units ahead along z, the direction an unrotated player faces.
    PlacePlayer(at - Engine::Vector3{0.0f, 0.0f, 1.7f});
    Player().GetTransform().SetRotation(Engine::Quaternion::Identity());
    Advance(1.5);
    EXPECT_TRUE(plant.bloomed());
}

} // namespace
} // namespace Tovel
