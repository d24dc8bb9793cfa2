#include "game/world/buff_manager.h"
#include "game/world/interact_behaviour.h"
#include "game/world/task_behaviour.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel {
namespace {

class BuffManagerTest : public Testing::GameFixture {
protected:
    void SetUp() override {
        CreateApplicationManager();
        Boot();
        m_connections += BuffManager::onBuffStart.Connect(
            [this](BuffType type, bool autoUse) { starts.emplace_back(type, autoUse); });
        m_connections += BuffManager::onBuffUpdate.Connect(
            [this](BuffType type, bool) { updates.push_back(type); });
        m_connections +=
            BuffManager::onBuffEnd.Connect([this](BuffType type) { ends.push_back(type); });
    }
    BuffManager& CreateManager() {
        return GetEngine().CreateGameObject("BuffManager").AddComponent<BuffManager>();
    }
    static Buff SavedBuff(BuffType type, float left, float total, bool unlimited = false) {
        Buff buff;
        buff.buffType = type;
        buff.duration = total;
        buff.totalDuration = total;
        buff.remaingDuration = left;
        buff.unlockUnlimited = unlimited;
        return buff;
    }

    std::vector<std::pair<BuffType, bool>> starts;
    std::vector<BuffType> updates;
    std::vector<BuffType> ends;
    Engine::ConnectionList m_connections;
};

// A second request on a running buff: Set restarts it, Additive extends it (and the length its
// badge fills against, so the fill stays within 0..1), an unlimited one keeps running as it is;
// each is an update, not a new start.
TEST_F(BuffManagerTest, AddBuffOnARunningBuffRestartsExtendsOrKeepsIt) {
    struct Case {
        const char* what;
        BuffManager::BuffMode mode;
        bool unlimited;
        float left;
        float total;
    };
    for (const Case& c :
         {Case{"set", BuffManager::BuffMode::Set, false, 120.0f, 120.0f},
          Case{"additive", BuffManager::BuffMode::Additive, false, 150.0f, 240.0f},
          Case{"unlimited", BuffManager::BuffMode::Additive, true, 30.0f, 120.0f}}) {
        SCOPED_TRACE(c.what);
        ApplicationManager::datas().currentBuffs().assign(
            {SavedBuff(BuffType::Task, 30.0f, 120.0f, c.unlimited)});
        BuffManager& manager = CreateManager();
        Step(1);
        starts.clear();
        updates.clear();
        manager.AddBuff(BuffType::Task, 120.0f, 120.0f, c.mode);
        ASSERT_EQ(ApplicationManager::datas().currentBuffs().size(), 1u);
        const Buff& buff = *BuffManager::GetBuffOfType(BuffType::Task);
        // The frame that announced the saved buff ran it down by a frame.
        EXPECT_NEAR(buff.remaingDuration, c.left, 0.05f);
        EXPECT_FLOAT_EQ(buff.totalDuration, c.total);
        EXPECT_LE(buff.remaingDuration / buff.totalDuration, 1.0f);
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(updates, std::vector<BuffType>{BuffType::Task});
        Engine::Destroy(manager.GetGameObject());
        Step(1);
    }
}

// A new buff starts (announced as started now), runs down on game time and ends once; an
// unlimited one never ends.
TEST_F(BuffManagerTest, ABuffRunsDownAndEndsButAnUnlimitedOneNever) {
    ApplicationManager::datas().currentBuffs().assign(
        {SavedBuff(BuffType::Money, 5.0f, 5.0f, true)});
    BuffManager& manager = CreateManager();
    Step(1);
    starts.clear();
    manager.AddBuff(BuffType::Task, 2.0f, 2.0f, BuffManager::BuffMode::Set);
    EXPECT_EQ(starts, (std::vector<std::pair<BuffType, bool>>{{BuffType::Task, true}}));
    EXPECT_FLOAT_EQ(BuffManager::Multiplier(BuffType::Task), 2.0f);
    Advance(1.0);
    EXPECT_NEAR(BuffManager::GetBuffOfType(BuffType::Task)->remaingDuration, 1.0f, 0.05f);
    Advance(1.5);
    EXPECT_EQ(ends, std::vector<BuffType>{BuffType::Task});
    EXPECT_FALSE(BuffManager::HasBuffOfType(BuffType::Task));
    EXPECT_FLOAT_EQ(BuffManager::Multiplier(BuffType::Task), 1.0f);
    Advance(10.0);
    EXPECT_TRUE(BuffManager::HasBuffOfType(BuffType::Money)) << "unlimited";
    EXPECT_EQ(ends.size(), 1u);
}

// Buffs restored from the save are announced, as restored (not started now), one frame after
// the manager is ready, so the panel's badges exist to hear it.
TEST_F(BuffManagerTest, RestoredBuffsAreAnnouncedOneFrameLater) {
    ApplicationManager::datas().currentBuffs().assign(
        {SavedBuff(BuffType::Task, 50.0f, 120.0f), SavedBuff(BuffType::Money, 20.0f, 120.0f)});
    CreateManager();
    EXPECT_TRUE(starts.empty());
    Step(1);
    EXPECT_EQ(starts, (std::vector<std::pair<BuffType, bool>>{{BuffType::Money, false},
                                                              {BuffType::Task, false}}));
}

// A buff saved with 100 s left runs down by the time the game was away, whether it was closed
// (the launch check) or in the background (pause and resume); what ran down reaches the save.
TEST_F(BuffManagerTest, ABuffRunsDownWhileTheGameIsAway) {
    CreateManager();
    Step(1);
    BuffManager::Instance()->AddBuff(BuffType::Money, 100.0f, 100.0f, BuffManager::BuffMode::Set);
    GetEngine().SetApplicationPaused(true);
    const std::optional<SavedDatas> saved = ReadMainSave();
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->currentBuffs->size(), 1u);
    EXPECT_NEAR(saved->currentBuffs->front().remaingDuration, 100.0f, 0.1f);
    utcNow = saved->lastApplicationQuitTime + 30;
    GetEngine().SetApplicationPaused(false);
    Step(1);
    EXPECT_NEAR(BuffManager::GetBuffOfType(BuffType::Money)->remaingDuration, 70.0f, 0.1f);

    // A relaunch 50 s after the last quit.
    ApplicationManager::datas().SetLastApplicationQuitTime(utcNow - 50);
    ApplicationManager::CheckAppLaunchTimes();
    EXPECT_NEAR(BuffManager::GetBuffOfType(BuffType::Money)->remaingDuration, 20.0f, 0.1f);
    ApplicationManager::datas().SetLastApplicationQuitTime(utcNow - 60);
    ApplicationManager::CheckAppLaunchTimes();
    EXPECT_FALSE(BuffManager::HasBuffOfType(BuffType::Money)) << "ran out while away";
    EXPECT_EQ(ends, std::vector<BuffType>{BuffType::Money});
}

// The money buff doubles the Soft it pays, without wrapping; the task-speed spot's request
// starts the task buff for buffBaseTime seconds, which doubles the work speed of task spots.
TEST_F(BuffManagerTest, TheBuffsDoubleSoftAndTaskSpeed) {
    CreateManager();
    Step(1);
    EXPECT_EQ(BuffManager::SoftPaid(40), 40u);
    BuffManager::Instance()->AddBuff(BuffType::Money, 10.0f, 10.0f, BuffManager::BuffMode::Set);
    EXPECT_EQ(BuffManager::SoftPaid(40), 80u);
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(BuffManager::SoftPaid(most), most);

    TaskSpeedInteractEvent event({}, {});
    EXPECT_EQ(event.GetInteractBtnEventName(), "RV_TaskSpeedInteractEvent");
    EXPECT_TRUE(event.NeedsRewardedToInteract());
    Engine::GameObject& spot = GetEngine().CreateGameObject("Task");
    TaskBehaviour& task = spot.AddComponent<TaskBehaviour>();
    EXPECT_FLOAT_EQ(task.ComputeTaskSpeedMultiplier(), 1.0f);
    event.InteractBehaviour();
    const Buff* buff = BuffManager::GetBuffOfType(BuffType::Task);
    ASSERT_NE(buff, nullptr);
    const float base = static_cast<float>(ApplicationManager::config().idleArcade.buffBaseTime);
    EXPECT_FLOAT_EQ(buff->remaingDuration, base);
    EXPECT_FLOAT_EQ(buff->totalDuration, base);
    EXPECT_FLOAT_EQ(task.ComputeTaskSpeedMultiplier(), 2.0f);
}

} // namespace
} // namespace Tovel
