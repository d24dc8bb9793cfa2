/*
 * Checks the upgrade popup's rows: what they show for a level, and how a purchase by money or by
 * rewarded video changes level, balance and buttons. A test makes its upgrades, sets levels and
 * balance, opens the popup at a pad, then clicks and reads back both the row and the stored data.
 * The handlers are called directly, without pointer input, so a test can also make a click that
 * the button itself would refuse. In the prices used here, the next level costs the base price
 * times the level being bought.
 */
#include "game/economy/currency_display.h"
#include "game/util/math_helper.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Testing::GameScreensFixture;

// Shorthands for the parts of a row. They dereference the row's handles, so the row must have its
// buttons and bar set.
class UpgradePopupTest : public GameScreensFixture {
protected:
    static UI::PushButton& Money(ProgressBarUpgrader& row) {
        return *row.m_moneyUpgradeButton.Get();
    }
    static UI::PushButton& Video(ProgressBarUpgrader& row) { return *row.m_rvUpgradeButton.Get(); }
    static ProgressBar& Bar(ProgressBarUpgrader& row) { return *row.m_progressBar.Get(); }
    // Reads the stored level by upgrade name, so the tests check what was saved and not what the
    // row displays.
    static std::int32_t Level(const UpgradeAsset& upgrade) {
        return ApplicationManager::datas().GetUpgradeLevel(upgrade.name);
    }
};

TEST_F(UpgradePopupTest, ShowsOneRowPerUpgradeWithItsNameValuesPriceAndGauge) {
    // Both references are used after the second call, so MakeUpgrade must keep earlier assets in
    // place.
    const UpgradeAsset& reach = MakeUpgrade("Pipe Size", 100);
    const UpgradeAsset& spray = MakeUpgrade("Watering", 0);
    SetLevel(reach, 7);
    OpenAtPad({&reach, &spray});

    EXPECT_TRUE(Active(&Row(0)));
    EXPECT_TRUE(Active(&Row(1)));
    EXPECT_FALSE(Active(&Row(2))) << "rows beyond the pad's upgrades stay hidden";
    // The row shows the name in capitals.
    EXPECT_EQ(Row(0).m_upgradeName->GetText(), "PIPE SIZE");
    // The two stats are the upgrade's total value now, at level 7, and after the next purchase, at
    // level 8.
    EXPECT_EQ(Row(0).m_baseStat->GetText(), MathHelper::ConvertToEngineeringNotation(
                                                reach.GetUpgradeTotalValueFromProgress(7), 4, 2));
    EXPECT_EQ(Row(0).m_newStat->GetText(), MathHelper::ConvertToEngineeringNotation(
                                               reach.GetUpgradeTotalValueFromProgress(8), 4, 2));
    // Base price 100 at level 7: the eighth level costs 100 * 8 = 800.
    EXPECT_EQ(Row(0).UpgradePrice(), 800u);
    EXPECT_EQ(Money(Row(0)).ValueText(), "800");
    // The bar shows one group of five levels at a time, so level 7 fills 7 - 5 = 2 segments.
    EXPECT_EQ(Bar(Row(0)).ShownCount(), 5);
    EXPECT_EQ(Bar(Row(0)).FilledCount(), 2) << "level 7 is two segments into its group of five";
    EXPECT_EQ(Money(Row(1)).ValueText(), "FREE") << "a price of 0";
    EXPECT_EQ(Video(Row(0)).ValueText(), "FREE\n<size=50%>was 800</size>");
}

// A price in gems must not read as one in coins: the buy button carries the price's currency icon.
TEST_F(UpgradePopupTest, TheBuyButtonShowsTheIconOfThePricesCurrency) {
    const UpgradeAsset& coins = MakeUpgrade("Coins", 100);
    const UpgradeAsset& gems = MakeUpgrade("Gems", 30, -1, "Gem");
    OpenAtPad({&coins, &gems});
    // Rows follow the order given to OpenAtPad: row 0 has the default currency, row 1 the gems.
    for (const auto& [row, currency] : {std::pair{0, "Soft"}, std::pair{1, "Gem"}}) {
        const auto* display = Money(Row(row)).GetGameObject().FindInChildren<CurrencyDisplay>(true);
        ASSERT_NE(display, nullptr) << currency;
        ASSERT_NE(display->currencyAsset(), nullptr) << currency;
        EXPECT_EQ(display->currencyAsset()->name, currency);
        EXPECT_TRUE(display->IconSprite().IsValid()) << currency << " icon drawn";
    }
}

TEST_F(UpgradePopupTest, BuyingWithMoneyRaisesTheLevelAndRefreshesTheRow) {
    const UpgradeAsset& reach = MakeUpgrade("Reach", 100);
    SetSoft(250);
    // Declared before the connection, so it outlives the callback that holds a reference to it.
    std::vector<std::string> done;
    Engine::Connection upgraded =
        UpgradeAsset::onUpgradeDone.Connect([&](const std::string& name) { done.push_back(name); });
    OpenAtPad({&reach});
    ASSERT_TRUE(Active(&Money(Row(0))));
    ASSERT_TRUE(Money(Row(0)).isInteractable());

    Money(Row(0)).OnClick();
    EXPECT_EQ(Level(reach), 1);
    // 250 - 100 = 150, while the second level costs 100 * 2 = 200, so the row is 50 short.
    EXPECT_EQ(Soft(), 150u);
    EXPECT_EQ(done, std::vector<std::string>{"Reach"});
    EXPECT_EQ(Row(0).UpgradePrice(), 200u);
    EXPECT_EQ(Bar(Row(0)).FilledCount(), 1);
    EXPECT_FALSE(Money(Row(0)).isInteractable()) << "150 does not buy the next level at 200";
    EXPECT_TRUE(Active(&Video(Row(0)))) << "ads are on: the video offers it instead";
    EXPECT_FALSE(Active(&Money(Row(0))));

    // Money coming in while the popup is open brings the money button back at once.
    ApplicationManager::AddCurrency("Soft", 50);
    // 150 + 50 is exactly the price of 200: an equal balance is enough.
    EXPECT_TRUE(Active(&Money(Row(0))));
    EXPECT_TRUE(Money(Row(0)).isInteractable());

    std::vector<bool> closed;
    Engine::Connection closing =
        UpgradePopup::onUpgradePopupClosed.Connect([&](bool made) { closed.push_back(made); });
    InteractArea::onUpgradePopupShouldHide.Raise();
    Advance(0.5);
    // The flag tells listeners that something was bought while the popup was open.
    EXPECT_EQ(closed, std::vector<bool>{true});
    // The ad follows the closing of a popup in which a purchase was made.
    EXPECT_EQ(agent->shown, std::vector<std::string>{"I_after_upgrade"});
}

TEST_F(UpgradePopupTest, ShortOfMoneyWithoutAdsTheMoneyButtonShowsButCannotBeUsed) {
    const UpgradeAsset& reach = MakeUpgrade("Reach", 100);
    // Set before opening. With ads off there is no video to offer, so the money button stays
    // visible though 99 is under 100.
    ApplicationManager::config().application.enableAds = false;
    SetSoft(99);
    OpenAtPad({&reach});
    EXPECT_TRUE(Active(&Money(Row(0))));
    EXPECT_FALSE(Money(Row(0)).isInteractable());
    EXPECT_FALSE(Active(&Video(Row(0))));
    // Calls the handler past the disabled button, to reach the purchase's own check.
    Row(0).OnClickMoneyUpgradeBtn();
    EXPECT_EQ(Level(reach), 0) << "the balance is checked again at the purchase";
    EXPECT_EQ(Soft(), 99u);
}

TEST_F(UpgradePopupTest, ABalanceJustUnderALargePriceDoesNotAffordIt) {
    // Both round to the same float: only whole amounts tell them apart.
    constexpr std::uint64_t price = (std::uint64_t{1} << 53) + 1;
    const UpgradeAsset& reach = MakeUpgrade("Reach", price);
    ApplicationManager::config().application.enableAds = false;
    SetSoft(price - 1);
    OpenAtPad({&reach});
    EXPECT_FALSE(Money(Row(0)).isInteractable());
    // The balance changes while the popup is open, and the button follows without reopening.
    SetSoft(price);
    EXPECT_TRUE(Money(Row(0)).isInteractable());
}

TEST_F(UpgradePopupTest, AtItsLastLevelTheRowHidesItsGaugeAndButtons) {
    // The third argument is the last level, and the row starts on it.
    const UpgradeAsset& reach = MakeUpgrade("Reach", 100, 3);
    SetLevel(reach, 3);
    // Money is plentiful, so the level alone is what stops the purchase.
    SetSoft(10'000);
    OpenAtPad({&reach});
    EXPECT_FALSE(Row(0).UpgradeLeft());
    EXPECT_FALSE(Active(&Bar(Row(0))));
    EXPECT_FALSE(Active(&Money(Row(0))));
    EXPECT_FALSE(Active(&Video(Row(0))));
    for (const auto& hidden : Row(0).m_componentsToDisable) {
        EXPECT_FALSE(hidden->IsActiveSelf());
    }
    Row(0).OnClickMoneyUpgradeBtn();
    EXPECT_EQ(Level(reach), 3) << "a late click does not buy past the last level";
    EXPECT_EQ(Soft(), 10'000u);
}

TEST_F(UpgradePopupTest, CompletingAGroupOfFiveShowsItFullThenStartsTheNextGroup) {
    const UpgradeAsset& reach = MakeUpgrade("Reach", 1);
    SetLevel(reach, 4);
    SetSoft(10'000);
    OpenAtPad({&reach});
    ASSERT_EQ(Bar(Row(0)).FilledCount(), 4);

    // From level 4 to 5 the new group has 5 - 5 = 0 segments filled. The bar first holds the
    // finished group at 5, and row and popup refuse clicks until it has moved on.
    Money(Row(0)).OnClick();
    EXPECT_EQ(Level(reach), 5);
    EXPECT_EQ(Bar(Row(0)).FilledCount(), 5) << "the full group shows first";
    EXPECT_FALSE(Row(0).CanClick());
    EXPECT_FALSE(popup->CanClick());
    Advance(0.35);
    EXPECT_EQ(Bar(Row(0)).FilledCount(), 0);
    EXPECT_TRUE(Row(0).CanClick());
    EXPECT_TRUE(popup->CanClick());
}

TEST_F(UpgradePopupTest, ARewardedVideoBuysTheLevelForFree) {
    const UpgradeAsset& reach = MakeUpgrade("Reach", 100);
    SetSoft(0);
    OpenAtPad({&reach});
    ASSERT_TRUE(Active(&Video(Row(0))));
    Row(0).OnClickRVUpgradeBtn();
    // The placement name ends with the name of the upgrade.
    EXPECT_EQ(agent->shown, std::vector<std::string>{"RV_UpgradePopup_GameUpgradeReach"});
    EXPECT_FALSE(Row(0).CanClick()) << "busy while the video plays";
    // The level is granted when the agent reports the reward, not when the video is requested.
    agent->EndRewardedVideo(RewardedVideoEvent::Rewarded);
    EXPECT_EQ(Level(reach), 1);
    // The balance was 0 and stays 0: the price is not charged.
    EXPECT_EQ(Soft(), 0u);
    Advance(0.1);
    EXPECT_TRUE(Row(0).CanClick());
}

TEST_F(UpgradePopupTest, ARefusedOrFailedVideoLeavesTheLevelAndGivesTheRowBack) {
    // One way a video can end without a reward. atOnce is reported inside the request, before the
    // click handler returns; later arrives after it. Both empty means no result comes at all.
    struct Case {
        const char* what;
        bool ready;
        std::optional<RewardedVideoEvent> atOnce;
        std::optional<RewardedVideoEvent> later;
    };
    for (const Case& c :
         {Case{"no video ready", false, std::nullopt, std::nullopt},
          Case{"failed inside the request", true, RewardedVideoEvent::Failed, std::nullopt},
          Case{"closed before the end", true, std::nullopt, RewardedVideoEvent::Closed},
          Case{"failed later", true, std::nullopt, RewardedVideoEvent::Failed}}) {
        SCOPED_TRACE(c.what);
        // Levels are stored by name, so each case gets an upgrade of its own and starts from level
        // 0.
        const UpgradeAsset& reach = MakeUpgrade(std::string("Reach ") + c.what, 100);
        SetSoft(0);
        OpenAtPad({&reach});
        // Both agent fields are set in every round, so nothing carries over from the case before.
        agent->ready = c.ready;
        agent->rewardedResultAtOnce = c.atOnce;
        Row(0).OnClickRVUpgradeBtn();
        if (c.later) {
            agent->EndRewardedVideo(*c.later);
        }
        EXPECT_EQ(Level(reach), 0);
        EXPECT_TRUE(Row(0).CanClick());
        // Closes the popup and waits, so the next round opens it afresh.
        InteractArea::onUpgradePopupShouldHide.Raise();
        Advance(0.6);
    }
}

} // namespace
} // namespace Tovel
