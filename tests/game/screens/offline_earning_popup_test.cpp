/*
 * Checks the card that pays for time spent away: its text and buttons, the rewarded video that
 * doubles the gain, and the payment itself. The first tests open the card directly with a chosen
 * value, so they need no plants or elapsed time. The payment tests set up plants and an hour away,
 * then let the panel show the card, and the money arrives only when the card has closed. The fake
 * ad agent plays the video's part, either ending it inside the request or when the test says so.
 */
#include "game/screens/offline_earning_popup.h"
#include "game/util/math_helper.h"
#include "game/world/world_offline_earning_manager.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Testing::GameScreensFixture;

class OfflineEarningTest : public GameScreensFixture {
protected:
    OfflineEarningTest() {
        card = ui->GetPopup<OfflineEarningPopup>();
        notice = ui->GetPopup<OfflineEarningNotificationPopup>();
    }
    // Ten bloomed plants in the current world and an hour away.
    void AwayForAnHour() {
        PlantsDatasByPos plants;
        for (int i = 0; i < 10; ++i) {
            // Each plant gets its own x, from 0 to 9. The container is keyed by position, so a
            // repeated position would leave fewer than ten plants.
            plants.Set({static_cast<float>(i), 0.0f, 0.0f}, PlantsDatas{0, 1.0f});
        }
        // Replaces the whole per-world list with a single entry, which belongs to the first world.
        ApplicationManager::datas().savedDatas().plantsDatasByPosByWorld =
            std::vector<PlantsDatasByPos>{plants};
        ApplicationManager::s.timeSinceLastAppQuit = std::chrono::hours(1);
        // Both this permission and the elapsed time are set by hand, as no real quit and restart
        // takes place in the test.
        ApplicationManager::s.canTakeOfflineEarning = true;
    }
    void OpenCard(std::uint64_t value) {
        // The value is set after opening, and the wait then lets the opening finish before a test
        // clicks or reads the card.
        ui->OpenPopup(*card, 0.0f, false);
        card->SetValue(value);
        Advance(0.5);
    }
    bool ButtonsClickable() const {
        return card->m_collectCoinsButton->isInteractable() &&
               card->m_collectCoinsRewardButton->isInteractable();
    }

    OfflineEarningPopup* card = nullptr;
    OfflineEarningNotificationPopup* notice = nullptr;
};

TEST_F(OfflineEarningTest, CardShowsTheGainAndOnlyItsButtonsCloseIt) {
    OpenCard(1500);
    // The expected text is built with the game's own converter, so this checks the currency prefix
    // and the digit settings rather than the conversion.
    EXPECT_EQ(card->m_coinGainText->GetText(),
              "$ " + MathHelper::ConvertToEngineeringNotation(std::uint64_t{1500}, 3, 3));
    EXPECT_TRUE(ButtonsClickable());
    ui->Back(false);
    Advance(0.5);
    EXPECT_EQ(ui->activePopup(), card) << "the back key does not close it";

    card->m_collectCoinsButton->OnClick();
    EXPECT_TRUE(card->hasCollectCoins());
    // Both buttons lock at the click, before the card has closed, so one gain cannot be collected
    // twice during the closing animation.
    EXPECT_FALSE(ButtonsClickable());
    Advance(0.5);
    EXPECT_FALSE(Active(card));
}

TEST_F(OfflineEarningTest, WithoutAdsOnlyThePlainCollectIsOffered) {
    // Must be set before the card opens, which is when the choice of buttons is expected to be
    // made.
    ApplicationManager::config().application.enableAds = false;
    OpenCard(100);
    EXPECT_TRUE(card->m_collectCoinsButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(card->m_collectCoinsRewardButton->GetGameObject().IsActiveSelf());
}

TEST_F(OfflineEarningTest, ARewardedVideoClosesTheCardDoubled) {
    OpenCard(100);
    card->m_collectCoinsRewardButton->OnClick();
    // Comparing the whole list also proves that the click asked for exactly one video.
    EXPECT_EQ(agent->shown,
              std::vector<std::string>{"RV_OfflineEarningPopup_DoubleOfflineEarnings"});
    EXPECT_FALSE(ButtonsClickable());
    agent->EndRewardedVideo(RewardedVideoEvent::Rewarded);
    EXPECT_TRUE(card->rewardedVideoRewarded());
    Advance(0.5);
    EXPECT_FALSE(Active(card));
}

TEST_F(OfflineEarningTest, ARefusedFailedOrClosedVideoGivesTheButtonsBack) {
    // A row says whether a video is available, how it ends inside the request, and how it ends
    // afterwards. An empty value means no event at that moment.
    struct Case {
        const char* what;
        bool ready;
        std::optional<RewardedVideoEvent> atOnce;
        std::optional<RewardedVideoEvent> later;
    };
    // The same card serves all the rows, so each one depends on the row before having left it open
    // with its buttons clickable.
    OpenCard(100);
    for (const Case& c :
         {Case{"no video ready", false, std::nullopt, std::nullopt},
          Case{"failed inside the request", true, RewardedVideoEvent::Failed, std::nullopt},
          Case{"failed later", true, std::nullopt, RewardedVideoEvent::Failed},
          Case{"closed before the end", true, std::nullopt, RewardedVideoEvent::Closed}}) {
        SCOPED_TRACE(c.what);
        agent->ready = c.ready;
        // Assigned in every row, also when empty, so that the immediate failure of the second row
        // does not carry over into the third.
        agent->rewardedResultAtOnce = c.atOnce;
        card->m_collectCoinsRewardButton->OnClick();
        if (c.later) {
            agent->EndRewardedVideo(*c.later);
        }
        EXPECT_TRUE(ButtonsClickable());
        EXPECT_FALSE(card->rewardedVideoRewarded());
        EXPECT_TRUE(Active(card));
    }
}

TEST_F(OfflineEarningTest, TheTimeAwayIsPaidOnceWhenTheCardIsCollected) {
    AwayForAnHour();
    const std::uint64_t pending = WorldOfflineEarningManager::PendingOfflineEarning();
    // With nothing pending, the payment checks below would hold even if no money were paid.
    ASSERT_GT(pending, 0u);
    // Starting from zero lets the later balance be compared with the pending amount directly.
    SetSoft(0);
    panel->ShowOfflineEarning();
    Advance(0.5);
    ASSERT_EQ(ui->activePopup(), card);
    EXPECT_EQ(card->coinGain(), pending);
    EXPECT_TRUE(ApplicationManager::s.oeNeedToBeClaimed) << "leaving now keeps the time away";
    EXPECT_EQ(Soft(), 0u) << "nothing is paid before the card closes";

    card->m_collectCoinsButton->OnClick();
    Advance(0.5);
    EXPECT_EQ(Soft(), pending);
    EXPECT_FALSE(ApplicationManager::s.oeNeedToBeClaimed);
    EXPECT_EQ(ui->activePopup(), notice) << "the notice tells what was paid";
    notice->confirmButton()->OnClick();
    Advance(0.5);
    EXPECT_FALSE(Active(notice));

    // The same request a second time must find nothing left to claim: the card stays closed and
    // the balance does not move.
    panel->ShowOfflineEarning();
    Advance(0.5);
    EXPECT_FALSE(Active(card)) << "already paid";
    EXPECT_EQ(Soft(), pending);
}

TEST_F(OfflineEarningTest, AfterARewardedVideoTheTimeAwayPaysTwice) {
    AwayForAnHour();
    const std::uint64_t pending = WorldOfflineEarningManager::PendingOfflineEarning();
    SetSoft(0);
    panel->ShowOfflineEarning();
    Advance(0.5);
    card->m_collectCoinsRewardButton->OnClick();
    agent->EndRewardedVideo(RewardedVideoEvent::Rewarded);
    Advance(0.5);
    // The video pays the pending amount twice in all, not twice on top of it: 50 pending gives a
    // balance of 100.
    EXPECT_EQ(Soft(), 2 * pending);
}

} // namespace
} // namespace Tovel
