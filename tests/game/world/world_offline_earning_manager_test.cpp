#include "game/world/world_offline_earning_manager.h"
#include "tests/game/world/world_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using std::chrono::seconds;

class WorldOfflineEarningTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        StartGame();
        LoadWorld(0);
        // A few blooms saved in the world the player is in.
        GameDatas& datas = ApplicationManager::datas();
        for (std::size_t i = 0; i < kBloomed; ++i) {
            datas.UpdatePlant(Plants()[i]->GetTransform().GetPosition(), 1.0f);
        }
    }
    // The launch check of a game whose last quit was `away` seconds before now.
    void RelaunchAfter(std::int64_t away) {
        ApplicationManager::datas().SetLastApplicationQuitTime(
            static_cast<std::uint32_t>(static_cast<std::int64_t>(utcNow) - away));
        ApplicationManager::s.canTakeOfflineEarning = true;
        ApplicationManager::CheckAppLaunchTimes();
    }
    std::uint64_t Gain() const {
        return ApplicationManager::assets().GetLevel(0)->bonusBloomCurrencyGain;
    }

    static constexpr std::size_t kBloomed = 7;
};

// The time away pays per whole minute, for each saved bloom, the world's bonus-bloom gain; a
// clock set back (a quit time in the future) or less than a minute pays nothing, and the time
// counted stops at two hours.
TEST_F(WorldOfflineEarningTest, TheTimeAwayPaysPerMinuteForEachBloom) {
    struct Case {
        std::int64_t away;
        std::uint64_t minutesPaid;
    };
    const Case cases[] = {
        {30 * 60, 30}, {30 * 60 + 59, 30}, {59, 0}, {-3600, 0}, {5 * 3600, 120},
    };
    for (const Case& c : cases) {
        RelaunchAfter(c.away);
        EXPECT_EQ(WorldOfflineEarningManager::PendingOfflineEarning(),
                  c.minutesPaid * kBloomed * Gain())
            << c.away << " s away";
    }
}

TEST_F(WorldOfflineEarningTest, ClaimingPaysOnceAndDoubledPaysTwice) {
    for (const bool doubled : {false, true}) {
        RelaunchAfter(10 * 60);
        const std::uint64_t pending = WorldOfflineEarningManager::PendingOfflineEarning();
        ASSERT_GT(pending, 0u);
        ApplicationManager::s.oeNeedToBeClaimed = true;
        const std::uint64_t before = Soft();
        const std::uint64_t paid = WorldOfflineEarningManager::ClaimOfflineEarning(doubled);
        EXPECT_EQ(paid, doubled ? 2 * pending : pending);
        EXPECT_EQ(Soft(), before + paid);
        EXPECT_FALSE(ApplicationManager::s.oeNeedToBeClaimed);
        EXPECT_EQ(WorldOfflineEarningManager::PendingOfflineEarning(), 0u);
        EXPECT_EQ(WorldOfflineEarningManager::ClaimOfflineEarning(doubled), 0u) << "only once";
        EXPECT_EQ(Soft(), before + paid);
    }
}

// A world not left in this run reports the app's time away; once left, the time since.
TEST_F(WorldOfflineEarningTest, AWorldReportsTheTimeItWasLeftAlone) {
    RelaunchAfter(600);
    EXPECT_EQ(WorldOfflineEarningManager::GetOfflineLearningForWorld(2), seconds(600));
    WorldOfflineEarningManager::OnQuitWorld(2);
    EXPECT_EQ(WorldOfflineEarningManager::GetOfflineLearningForWorld(2), seconds(0));
    Advance(42.0);
    EXPECT_EQ(WorldOfflineEarningManager::GetOfflineLearningForWorld(2), seconds(42));
    EXPECT_EQ(WorldOfflineEarningManager::GetOfflineLearningForWorld(1), seconds(600));
    RelaunchAfter(-600);
    EXPECT_EQ(WorldOfflineEarningManager::GetOfflineLearningForWorld(1), seconds(0))
        << "a clock set back is no time away";
}

// Seconds are counted in 64 bits: a time past January 2038 stays after the epoch.
TEST_F(WorldOfflineEarningTest, DatesPast2038DoNotWrap) {
    utcNow = 3'000'000'000u; // 2065
    ApplicationManager::CheckAppLaunchTimes();
    const auto now = WorldOfflineEarningManager::GetCurrentDateTime();
    EXPECT_EQ(now.time_since_epoch(), seconds(3'000'000'000LL));
    WorldOfflineEarningManager::OnQuitWorld(0);
    Advance(5.0);
    EXPECT_EQ(WorldOfflineEarningManager::GetOfflineLearningForWorld(0), seconds(5));
}

} // namespace
} // namespace Tovel
