#include "game/characters/autoplay_bot.h"
#include "game/economy/currency_pools.h"
#include "game/prefabs/world_displays_prefab.h"
#include "game/ui/canvas_builder.h"
#include "game/world/task_behaviour.h"
#include "game/world/trade_behaviour.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class AutoplayBotTest : public Testing::WorldFixture {
protected:
    Engine::ConnectionList m_connections;
};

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

// Three minutes with the game's task timings and the flying pieces' pools: the bot works the
// task spots and sells what they pay for both currencies the posts pay.
TEST_F(AutoplayBotTest, WorksTasksAndSellsTheirGoods) {
    StartGame([](GameConfig& config) {
        config.idleArcade.taskFullTimeArray = {4.0f, 6.0f, 8.0f};
        config.idleArcade.taskCooldownTimeArray = {15.0f, 20.0f, 30.0f};
        config.idleArcade.taskRewardAmountArray = {25, 60, 140};
    });
    Engine::GameObject& canvas = GetEngine().CreateGameObject("Canvas");
    UI::MakeOverlayCanvas(canvas, 0);
    BuildFlyingCurrencyPools(GetEngine().GetActiveScene(), canvas);
    Prefabs::BuildWorldDisplayPools(GetEngine().CreateGameObject("WorldDisplays"));
    LoadWorld(0);
    AutoplayBot& bot = GetEngine().CreateGameObject("Autoplay").AddComponent<AutoplayBot>();
    int tasksDone = 0;
    for (TaskBehaviour* task : CurrentLevel().GetGameObject().FindAllInChildren<TaskBehaviour>()) {
        m_connections += task->OnTaskStateChanged.Connect(
            [&](TaskBehaviour::TaskState, TaskBehaviour::TaskState to) {
                tasksDone += to == TaskBehaviour::TaskState::Done ? 1 : 0;
            });
    }
    // Counted as earned: the bot spends what it earns on upgrades.
    std::uint64_t gemEarned = 0;
    m_connections += ApplicationManager::onCurrencyAdded.Connect(
        [&](const std::string& currency, std::uint64_t amount) {
            gemEarned += currency == "Gem" ? amount : 0;
        });
    bool sawPost = false;
    bool sawTask = false;
    for (int i = 0; i < 180 * 60; ++i) {
        Step(1);
        sawPost = sawPost || bot.post() != nullptr;
        sawTask = sawTask || bot.task() != nullptr;
    }
    EXPECT_TRUE(sawTask);
    EXPECT_TRUE(sawPost);
    EXPECT_GE(tasksDone, 4);
    EXPECT_GT(gemEarned, 0u);
    EXPECT_GT(Soft(), 0u);
    EXPECT_FALSE(GetLog().Contains("CurrencyTransactions: no ", Engine::LogLevel::Warning));
}

} // namespace
} // namespace Tovel
