/*
 * Runs the buff manager and its badges together through simulated time and compares what the
 * badges show with the buffs held in the saved data. A test adds a buff through the manager, or
 * puts one in the data before the manager exists, then advances the clock and reads the badge's
 * active flag, scale and fill. The manager is created on first use for that reason, so a test
 * decides what the data holds when it starts.
 */
#include "game/screens/buff_ui_manager.h"
#include "game/world/buff_manager.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class BuffUIManagerTest : public Testing::GameScreensFixture {
protected:
    BuffUIManager& Badges() { return *GetEngine().FindFirst<BuffUIManager>(true); }
    BuffDisplay& Task() { return *Badges().m_taskBuffDisplay.Get(); }
    BuffDisplay& Money() { return *Badges().m_moneyBuffDisplay.Get(); }
    // Creates the manager on the first call and steps once so that it starts; later calls return
    // the same instance.
    BuffManager& Manager() {
        if (BuffManager::Instance() == nullptr) {
            GetEngine().CreateGameObject("BuffManager").AddComponent<BuffManager>();
            Step();
        }
        return *BuffManager::Instance();
    }
    static float Scale(const BuffDisplay& display) {
        return display.m_container->GetTransform().GetLocalScale().x;
    }
    static float Fill(const BuffDisplay& display) {
        return display.m_fillImgArray.front()->GetFillAmount();
    }
};

TEST_F(BuffUIManagerTest, ABuffsBadgeGrowsInDrainsAndGoesWhenItEnds) {
    Manager().AddBuff(BuffType::Task, 2.0f, 2.0f, BuffManager::BuffMode::Set);
    EXPECT_TRUE(Task().GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Money().GetGameObject().IsActiveSelf()) << "only the buff's own badge";
    Advance(1.0);
    EXPECT_FLOAT_EQ(Scale(Task()), 1.0f);
    // One second of a two-second buff has passed, so half the fill is left. The tolerance allows
    // for time that moves in whole frames.
    EXPECT_NEAR(Fill(Task()), 0.5f, 0.02f);

    // This brings the total to 2.2 seconds, past the buff's 2. The further 0.3 gives the badge
    // time to leave after the buff itself has ended.
    Advance(1.2);
    EXPECT_FALSE(BuffManager::HasBuffOfType(BuffType::Task));
    Advance(0.3);
    EXPECT_FALSE(Task().GetGameObject().IsActiveSelf());
    EXPECT_TRUE(ApplicationManager::datas().currentBuffs().empty());
}

TEST_F(BuffUIManagerTest, ARunningBuffIsExtendedOrResetAndItsBadgeBounces) {
    struct Case {
        BuffManager::BuffMode mode;
        float expectedLeft;
        // The badge's full length grows with an extension, and with a reset beyond it.
        float expectedTotal;
    };
    // With 30 seconds running, adding 120 gives 30 + 120 = 150, while setting 120 replaces the 30.
    for (const Case& c : {Case{BuffManager::BuffMode::Additive, 150.0f, 150.0f},
                          Case{BuffManager::BuffMode::Set, 120.0f, 120.0f}}) {
        // Added before the handlers are connected, so its own start is not counted below.
        Manager().AddBuff(BuffType::Money, 30.0f, 30.0f, BuffManager::BuffMode::Set);
        int starts = 0;
        int updates = 0;
        Engine::Connection started =
            BuffManager::onBuffStart.Connect([&](BuffType, bool) { ++starts; });
        Engine::Connection updated =
            BuffManager::onBuffUpdate.Connect([&](BuffType, bool) { ++updates; });
        Manager().AddBuff(BuffType::Money, 120.0f, 120.0f, c.mode);
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(updates, 1);
        // No time has been advanced since the buff was added, so the durations can be compared
        // without a margin for frames.
        EXPECT_FLOAT_EQ(BuffManager::GetBuffOfType(BuffType::Money)->remaingDuration,
                        c.expectedLeft);
        EXPECT_FLOAT_EQ(BuffManager::GetBuffOfType(BuffType::Money)->totalDuration,
                        c.expectedTotal);
        Advance(0.7);
        EXPECT_FLOAT_EQ(Scale(Money()), 1.0f) << "back to full size after the bounce";
        // Removes the running buff so that the second case begins with none.
        ApplicationManager::datas().currentBuffs().clear();
    }
}

TEST_F(BuffUIManagerTest, ABuffRestoredFromTheSaveShowsItsBadge) {
    Buff saved;
    saved.buffType = BuffType::Money;
    saved.duration = saved.totalDuration = saved.remaingDuration = 60.0f;
    // The buff goes straight into the data, and only then does Manager() create the manager, which
    // has to find it there without any AddBuff call of its own.
    ApplicationManager::datas().AddBuff(saved);
    Manager();
    Advance(0.5);
    EXPECT_TRUE(Money().GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(Scale(Money()), 1.0f);
}

} // namespace
} // namespace Tovel
