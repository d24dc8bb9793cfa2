#include "game/characters/autoplay_bot.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class AutoplayBotTest : public Testing::WorldFixture {};

// Two minutes of play: the bot waters plants, earns from their blooms and refills when dry.
TEST_F(AutoplayBotTest, WatersRefillsAndEarns) {
    StartGame();
    LoadWorld(0);
    GetEngine().CreateGameObject("Autoplay").AddComponent<AutoplayBot>();
    int refills = 0;
    auto counting = RefillWaterBehaviour::onStartRefillWater.Connect([&] { ++refills; });
    const std::uint64_t before = Soft();
    Advance(120.0);
    EXPECT_GE(CurrentLevel().bloomedPlantCount(), 10);
    EXPECT_GT(Soft(), before);
    EXPECT_GE(refills, 2);
}

} // namespace
} // namespace Tovel
