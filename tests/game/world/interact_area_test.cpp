/*
 * Drives the real game world to check the pads a player stands on: the upgrade pad, the next-world
 * pad and the relay behind a refill zone. Each test moves the player onto or off a trigger and
 * then advances game time, since the pads respond only as time runs. The results are read from the
 * events the fixture records, from the pads' own state, and from analytics and save data. The
 * fixture loads world 0 first, so pads are looked up in a level that already exists.
 */
#include "engine/physics/collider.h"
#include "game/data/upgrade_asset.h"
#include "game/prefabs/level_prefab.h"
#include "game/world/interact_area.h"
#include "game/world/player_trigger.h"
#include "game/world/upgrade_behaviour.h"
#include "game/world/world_offline_earning_manager.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class InteractAreaTest : public Testing::WorldFixture {
protected:
    // Connects after the world is loaded, so popup events raised while it starts up are not
    // recorded.
    void SetUp() override {
        StartGame();
        LoadWorld(0);
        m_connections += InteractArea::onUpgradePopupShouldShow.Connect(
            [this](const std::vector<const UpgradeAsset*>& list) { shown.push_back(list); });
        m_connections += InteractArea::onUpgradePopupShouldHide.Connect([this] { ++hidden; });
    }
    // Returns the first pad of that type among the level's children, and throws when there is
    // none, so a test never continues without its pad.
    InteractArea& Pad(InteractArea::Type type) {
        for (InteractArea* area :
             CurrentLevel().GetGameObject().FindAllInChildren<InteractArea>()) {
            if (area->m_interactType == type) {
                return *area;
            }
        }
        throw std::runtime_error("the world has no such pad");
    }
    void StepOn(const InteractArea& area) { PlacePlayer(area.GetTransform().GetPosition()); }
    void StepOff() { PlacePlayer(CurrentLevel().startPosition()); }
    // True only if every object is active, and also for an empty list; a false result means at
    // least one object is inactive.
    static bool Active(const std::vector<Engine::Handle<Engine::GameObject>>& objects) {
        return std::all_of(objects.begin(), objects.end(),
                           [](const auto& o) { return o->IsActiveSelf(); });
    }

    std::vector<std::vector<const UpgradeAsset*>> shown;
    int hidden = 0;
    // Declared after the recorders, so it is destroyed before the members its callbacks write to.
    Engine::ConnectionList m_connections;
};

// Standing on the upgrade pad for timeToOpenUpgradePopup asks once for the popup with the
// world's upgrades; leaving asks to close it; coming back waits the whole time again.
TEST_F(InteractAreaTest, TheUpgradePadAsksForThePopupOnceAfterTheWait) {
    const float wait = ApplicationManager::config().idleArcade.timeToOpenUpgradePopup;
    InteractArea& pad = Pad(InteractArea::Type::Upgrade);
    EXPECT_TRUE(pad.IsUnlocked());
    EXPECT_TRUE(Active(pad.m_unlockedStateGO));

    EXPECT_EQ(pad.WaitProgress(), 0.0f);
    StepOn(pad);
    // Two steps of 0.6 waits: the first leaves the pad partly filled, the second reaches 1.2 waits
    // and passes the threshold.
    Advance(wait * 0.6);
    EXPECT_TRUE(shown.empty());
    EXPECT_GT(pad.WaitProgress(), 0.3f) << "fills while the player waits";
    EXPECT_LT(pad.WaitProgress(), 0.8f);
    Advance(wait * 0.6);
    ASSERT_EQ(shown.size(), 1u);
    // An exact 1 at 1.2 waits shows that the progress stops at full.
    EXPECT_EQ(pad.WaitProgress(), 1.0f);
    EXPECT_EQ(shown[0], CurrentLevel().upgradeAssets());
    Advance(2.0);
    EXPECT_EQ(shown.size(), 1u) << "once per stay";
    EXPECT_EQ(AnalyticsCount("upgrade_popup_opened"), 1);

    StepOff();
    Advance(0.2);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(pad.WaitProgress(), 0.0f) << "empty once the player left";
    StepOn(pad);
    Advance(wait * 0.6);
    EXPECT_EQ(shown.size(), 1u) << "the wait starts again";
    Advance(wait * 0.6);
    EXPECT_EQ(shown.size(), 2u);
}

// The next-world pad ignores the player until the world is complete; then standing on it for
// 1.5 s travels to the next world, which is recorded as the moment world 0 was left.
TEST_F(InteractAreaTest, TheNextWorldPadOpensWithCompletionAndTravels) {
    InteractArea& pad = Pad(InteractArea::Type::WorldSwap);
    EXPECT_FALSE(pad.IsUnlocked());
    EXPECT_TRUE(Active(pad.m_lockedStateGO));
    EXPECT_FALSE(Active(pad.m_unlockedStateGO));
    StepOn(pad);
    Advance(3.0);
    EXPECT_EQ(pad.popupTimer(), 0.0f) << "no timer while locked";
    EXPECT_EQ(ApplicationManager::datas().currentWorldIndex(), 0);

    // Raising the event stands in for finishing the world's tasks, and the pad must switch its
    // state at once, without a frame in between.
    Level::onWorldComplete.Raise();
    EXPECT_TRUE(pad.IsUnlocked());
    EXPECT_FALSE(Active(pad.m_lockedStateGO));
    EXPECT_TRUE(Active(pad.m_unlockedStateGO));
    // The player was already on the pad when it unlocked, so leaving and returning gives a fresh
    // stay timed from zero.
    StepOff();
    Advance(0.2);
    StepOn(pad);
    Advance(1.2);
    EXPECT_EQ(AnalyticsCount("next_world_triggered"), 0);
    // Brings the stay to 1.7 s, past the 1.5 s needed; at 1.2 s nothing had been sent.
    Advance(0.5);
    const std::vector<std::string> lines = AnalyticsBodies();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        R"({"event":"next_world_triggered","properties":)"
                        R"({"current_world_index":0,"next_world_index":1}})"),
              lines.end());
    // Leaves time for the fade, after which both the save and the level manager must name world 1.
    Advance(3.0);
    EXPECT_EQ(ApplicationManager::datas().currentWorldIndex(), 1);
    EXPECT_EQ(Manager().currentLevelIndex(), 1);
    const auto seconds = [](TimeSpan span) {
        return std::chrono::duration_cast<std::chrono::seconds>(span).count();
    };
    const std::int64_t since = seconds(WorldOfflineEarningManager::GetOfflineLearningForWorld(0));
    EXPECT_LE(since, 4) << "left during the fade";
    Advance(90.0);
    // Both readings are cut to whole seconds, so their difference may be one off from 90.
    EXPECT_NEAR(seconds(WorldOfflineEarningManager::GetOfflineLearningForWorld(0)), since + 90, 1)
        << "world 0 has been left alone since the journey";
}

TEST_F(InteractAreaTest, TheUpgradeBehaviourRelaysItsTrigger) {
    Engine::GameObject& zone = GetEngine().CreateGameObject("UpgradeZone");
    // Kept inactive while it is assembled, so the relay has its m_playerTrigger before the zone
    // goes live.
    zone.SetActive(false);
    zone.SetLayer(Prefabs::PlayerTriggerLayer);
    zone.GetTransform().SetPosition({-15.0f, 0.0f, 12.0f});
    zone.AddComponent<Engine::SphereCollider>(1.0f).SetIsTrigger(true);
    UpgradeBehaviour& relay = zone.AddComponent<UpgradeBehaviour>();
    relay.m_playerTrigger = zone.AddComponent<PlayerTrigger>();
    zone.SetActive(true);
    int starts = 0;
    int stops = 0;
    m_connections += UpgradeBehaviour::OnStartRefillWater.Connect([&] { ++starts; });
    m_connections += UpgradeBehaviour::OnStopRefillWater.Connect([&] { ++stops; });
    // The zone is about 19 m from the world's origin, so the rope is lengthened to let the player
    // stand there. The second field is the square of the first (1000 * 1000 = 1e6), and the two
    // must agree.
    Movement().maxRopeDistance = 1000.0f;
    Movement().sqrMaxRopeDistance = 1e6f;
    PlacePlayer({-15.0f, 0.0f, 12.0f});
    Advance(0.2);
    EXPECT_EQ(std::pair(starts, stops), std::pair(1, 0));
    StepOff();
    Advance(0.2);
    EXPECT_EQ(std::pair(starts, stops), std::pair(1, 1));
}

} // namespace
} // namespace Tovel
