/*
 * Checks what the player sees above task spots, trading posts and a world-travel spot, and that
 * these displays return to their pools. Each test calls Start, which builds the display pools
 * before the world loads, then places its own spot. Moving the player and advancing time drives
 * the spot's state, and the tests read the resulting texts and active flags from the display the
 * spot has taken. Times and rewards are fixed in Start, so the expected numbers follow from them.
 */
#include "game/data/upgrade_asset.h"
#include "game/economy/currency_bubble_display.h"
#include "game/world/buy_all_display.h"
#include "game/world/task_display.h"
#include "game/world/trade_display.h"
#include "tests/game/world/work_spot_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Engine::Vector3;

// Away from the player's start, so the player is outside every zone at first.
const Vector3 kSpot{6.0f, 0.0f, -4.0f};
// Inside the post's display zone (radius 4), outside its trade zone.
const Vector3 kNear{3.0f, 0.0f, -5.5f};
// About 12.8 units from kSpot, well beyond the display zone of a post placed there.
const Vector3 kFar{-4.0f, 0.0f, -12.0f};

class WorkSpotDisplayTest : public Testing::WorkSpotFixture {
protected:
    // Work takes 2 s, the cooldown 3 s and the reward is 10; the waits and texts in the task tests
    // are derived from these numbers. The final argument asks for the display pools, from which
    // the spots take their displays.
    void Start() {
        StartWorld(
            [](GameConfig& config) {
                config.idleArcade.useProgressiveReward = false;
                config.idleArcade.taskFullTimeArray = {2.0f};
                config.idleArcade.taskCooldownTimeArray = {3.0f};
                config.idleArcade.taskRewardAmountArray = {10};
                config.idleArcade.taskCurrencyAnimation = CurrencyAnimation::None;
                config.idleArcade.tradeCurrencyAnimation = CurrencyAnimation::None;
            },
            true);
    }
    static std::string Text(const CurrencyBubbleDisplay& bubble) {
        return bubble.m_currencyText->GetText();
    }
    // Callers first advance at least half a second, which leaves time for a display to finish
    // appearing or disappearing.
    static bool Shown(const Engine::Component& display) {
        return display.GetGameObject().IsActiveSelf();
    }
};

TEST_F(WorkSpotDisplayTest, TheIndicatorShowsTheRewardThenTheProgressThenTheRewardAgain) {
    Start();
    TaskBehaviour& task = MakeTaskSpot({kSpot, "Corn"});
    ASSERT_NE(task.m_taskDisplay.Get(), nullptr) << "taken from its pool";
    TaskDisplay& display = *task.m_taskDisplay;
    ASSERT_EQ(display.currencyDisplayCount(), 1u);
    const auto* bubble = display.m_currencyDisplayLayout->FindInChildren<CurrencyBubbleDisplay>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(Text(*bubble), "x10") << "the base reward, not a draw";
    EXPECT_TRUE(display.m_notificationContainer->IsActiveSelf());
    EXPECT_FALSE(display.m_progressionContainer->IsActiveSelf());

    PlacePlayer(kSpot);
    Advance(0.2);
    ASSERT_EQ(task.TaskStatus(), TaskBehaviour::TaskState::Doing);
    EXPECT_TRUE(display.m_progressionContainer->IsActiveSelf());
    EXPECT_FALSE(display.m_notificationContainer->IsActiveSelf());
    // Reading the number stops at the percent sign. At most 0.2 of 2 s has been worked, and the
    // task starts a little after the player is placed, so the value stays under 10.
    const int early = std::stoi(display.m_progressionText->GetText());
    EXPECT_LT(early, 10);
    Advance(1.0);
    const int half = std::stoi(display.m_progressionText->GetText());
    // The expected value uses the task's own timer, because work did not begin at the exact moment
    // of placement. A timer of 1.15 s gives 57.5, and the tolerance accepts rounding either way.
    EXPECT_NEAR(half, 100.0 * task.TaskCurrentTimer() / 2.0, 1.0);
    // This brings the total to 2.4 s: past the 2 s of work, but still inside the 3 s cooldown, so
    // the task is seen as Done and not yet Ready.
    Advance(1.2);
    ASSERT_EQ(task.TaskStatus(), TaskBehaviour::TaskState::Done);
    EXPECT_EQ(display.m_progressionText->GetText(), "100%");
    EXPECT_FALSE(display.shown()) << "the bar fades out";

    // The player leaves first, otherwise the task could start again as soon as the cooldown ends
    // and the reward would not be seen.
    PlacePlayer(kFar);
    Advance(3.5);
    ASSERT_EQ(task.TaskStatus(), TaskBehaviour::TaskState::Ready);
    EXPECT_TRUE(display.m_notificationContainer->IsActiveSelf()) << "the reward is back";
}

TEST_F(WorkSpotDisplayTest, AnInterruptedTaskGoesBackToItsReward) {
    Start();
    TaskBehaviour& task = MakeTaskSpot({kSpot, "Corn"});
    TaskDisplay& display = *task.m_taskDisplay;
    PlacePlayer(kSpot);
    // Shorter than the 2 s of work, so the task is still under way when the player leaves.
    Advance(1.5);
    ASSERT_TRUE(display.m_progressionContainer->IsActiveSelf());
    PlacePlayer(kFar);
    // The body follows the new position only at the next physics step, so the exit is not noticed
    // at once.
    Step(2);
    EXPECT_TRUE(display.m_notificationContainer->IsActiveSelf());
    // The text is reset as well as hidden, so no old percentage remains for the next attempt.
    EXPECT_EQ(display.m_progressionText->GetText(), "0%");
}

TEST_F(WorkSpotDisplayTest, APostShowsWhatItTakesWithoutGoodsAndWhatItPaysWithThem) {
    Start();
    TradeBehaviour& post = MakeTradingPost({kSpot, {"CornToSoft"}});
    ASSERT_NE(post.m_tradeConditionDisplay.Get(), nullptr);
    ASSERT_NE(post.m_notificationDisplay.Get(), nullptr);
    TradeConditionDisplay& panel = *post.m_tradeConditionDisplay;
    CurrencyBubbleDisplay& bubble = *post.m_notificationDisplay;
    EXPECT_EQ(panel.GetGameObject().GetName(), "TradeConditionDisplay_Zone");
    ASSERT_EQ(panel.tradeDisplayList().size(), 1u);
    const TradeDisplay& row = *panel.tradeDisplayList().front();
    EXPECT_EQ(Text(*row.m_givenCurrencyDisplay), "2") << "2 Soft per Corn";
    // The good being taken shows no amount; only the payment carries a number.
    EXPECT_FALSE(row.m_baseCurrencyDisplay->m_currencyText->GetGameObject().IsActiveSelf());
    Advance(0.5);
    EXPECT_FALSE(Shown(panel)) << "hidden until the player comes near";
    EXPECT_FALSE(Shown(bubble));

    // About 3.35 units from the post: near enough to show a display, but not to trade.
    PlacePlayer(kNear);
    Advance(0.6);
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(bubble));

    // Taken before the upgrade, to detect a refresh that would repaint the bubble along with the
    // panel.
    const Engine::Color icon = bubble.m_currencyIcon->GetColor();
    post.upgradeList.front()->Upgrade(ApplicationManager::datas());
    // The row was looked up before the upgrade, so this also shows that it is updated in place.
    EXPECT_EQ(Text(*row.m_givenCurrencyDisplay), "4") << "the shown panel follows the upgrade";
    EXPECT_EQ(bubble.m_currencyIcon->GetColor(), icon) << "the bubble keeps its icon";

    // The player stays outside the trade zone, so the three Corn are not sold and the post keeps
    // seeing goods.
    ApplicationManager::AddCurrency("Corn", 3, FeedbackFlags::None);
    Advance(0.6);
    EXPECT_TRUE(Shown(bubble)) << "goods to sell: the payment bubble";
    EXPECT_FALSE(Shown(panel));

    // The Corn is still held here, so distance alone has to hide the bubble.
    PlacePlayer(kFar);
    Advance(0.6);
    EXPECT_FALSE(Shown(bubble));
    EXPECT_FALSE(Shown(panel));
}

TEST_F(WorkSpotDisplayTest, DisplaysGoBackToTheirPoolsWithTheirSpot) {
    Start();
    TradeBehaviour& post = MakeTradingPost({kSpot, {"CornToSoft", "TomatoToSoft"}});
    TaskBehaviour& task = MakeTaskSpot({kFar, "Corn"});
    // Two trades make two rows in a single panel, which is why the panel pool counts one active
    // element below.
    ASSERT_EQ(post.m_tradeConditionDisplay->tradeDisplayList().size(), 2u);
    EXPECT_EQ(TaskDisplayPool::Instance()->ActiveCount(), 1u);
    EXPECT_EQ(TradeConditionDisplayPool::Instance()->ActiveCount(), 1u);
    EXPECT_EQ(CurrencyBubbleDisplayPool::Instance()->ActiveCount(), 1u);
    // The behaviour sits on a child of the spot, so its parent is destroyed to remove the spot as
    // a whole. The displays come from pools and must be handed back rather than lost with it.
    Engine::Destroy(*post.GetGameObject().GetParent());
    Engine::Destroy(*task.GetGameObject().GetParent());
    // The pools are counted after a step, which gives the destruction time to take effect.
    Step(1);
    EXPECT_EQ(TaskDisplayPool::Instance()->ActiveCount(), 0u);
    EXPECT_EQ(TradeConditionDisplayPool::Instance()->ActiveCount(), 0u);
    EXPECT_EQ(CurrencyBubbleDisplayPool::Instance()->ActiveCount(), 0u);
}

// A world-travel spot's bubble from its pool: hidden over its anchor until shown, the travel
// currency with nothing to pay reading "FREE".
TEST_F(WorkSpotDisplayTest, TheWorldTravelBubbleShowsItsCurrencyOverItsAnchor) {
    Start();
    Engine::GameObject& anchor = GetEngine().CreateGameObject("Anchor");
    BuyAllDisplay* display = WorldSwapDisplayPool::Instance()->GetElement(nullptr);
    ASSERT_NE(display, nullptr);
    display->Init(&anchor);
    Advance(0.5);
    EXPECT_FALSE(Shown(*display));
    EXPECT_EQ(display->m_uiFollower->transformToFollow.Get(), &anchor);

    // Show returns the display, so the text can be set in the same statement. An amount of 0 is
    // written as a word instead of a number.
    display->Show(false).RefreshTextDisplay({"Soft", 0}, "");
    Advance(0.5);
    EXPECT_TRUE(Shown(*display));
    EXPECT_EQ(Text(*display->m_currencyDisplay), "FREE");
    // Refreshing works while the bubble is visible, and 1500 is shortened to thousands with one
    // decimal.
    display->RefreshBuyDisplay({"Soft", 1500}, "");
    EXPECT_EQ(Text(*display->m_currencyDisplay), "1.5K");
    display->Hide(false);
    Advance(0.5);
    EXPECT_FALSE(Shown(*display));
}

} // namespace
} // namespace Tovel
