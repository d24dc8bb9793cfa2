/*
 * Drives the game panel by raising the static events of the water source, level, upgrade popup,
 * trade, idle and pad code, then reads the result from the panel, the interface manager or the
 * scripted ad agent. Effects that come at once are checked right after the event, while glides,
 * popups and panel changes need Advance first. The ad cases also edit the live configuration,
 * which the panel's answer to the same event depends on.
 */
#include "game/economy/money_top_canvas.h"
#include "game/screens/leave_game_popup.h"
#include "game/screens/settings_panel.h"
#include "game/world/level.h"
#include "game/world/player_afk.h"
#include "game/world/trade_behaviour.h"
#include "game/world/water_source.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

using Testing::GameScreensFixture;

class GamePanelTest : public GameScreensFixture {
protected:
    // Ends the interstitial in front, so the game goes on.
    std::vector<std::string> TakeShownAds() {
        // A moved-from vector has no guaranteed content, so the clear is what makes the next case
        // start from an empty list. The interstitial is ended even when none was shown, as in the
        // cases that expect no ad.
        std::vector<std::string> shown = std::move(agent->shown);
        agent->shown.clear();
        agent->EndInterstitial(InterstitialEvent::Closed);
        return shown;
    }
    Engine::Label& FpsLabel() { return *ui->fpsCounterText(); }
};

TEST_F(GamePanelTest, IsTheRootPanelAndShowsTheCurrencyBar) {
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_EQ(ui->rootPanel(), panel);
    // Stops the test here when the canvas is missing, since the next line calls through the
    // pointer.
    ASSERT_NE(ui->GetTopCanvas<MoneyTopCanvas>(), nullptr);
    EXPECT_TRUE(ui->GetTopCanvas<MoneyTopCanvas>()->Visible());
}

TEST_F(GamePanelTest, WaterGaugeShowsTheWholeAmountsAndWarnsWhenEmpty) {
    struct Case {
        float current;
        float max;
        const char* text;
        float fill;
        bool outOfWater;
    };
    // The middle case separates text from fill: 12.7 of 40 reads "12 / 40" with the fraction
    // dropped, while the image keeps the exact 0.3175. It also shows that the warning is off as
    // soon as some water is left.
    for (const Case& c : {Case{0.0f, 40.0f, "0 / 40", 0.0f, true},
                          Case{12.7f, 40.0f, "12 / 40", 12.7f / 40.0f, false},
                          Case{40.0f, 40.0f, "40 / 40", 1.0f, false}}) {
        SCOPED_TRACE(c.text);
        WaterSource::onWaterAmountUpdated.Raise(c.current, c.max);
        EXPECT_EQ(panel->m_waterGaugeText->GetText(), c.text);
        EXPECT_FLOAT_EQ(panel->m_waterGaugeImage->GetFillAmount(), c.fill);
        EXPECT_EQ(panel->m_outOfWaterText->IsActiveSelf(), c.outOfWater);
    }
}

TEST_F(GamePanelTest, CompletionGaugeGlidesToTheNewFill) {
    // After 0.2 seconds the fill must lie strictly between 0 and 0.5, which proves it neither
    // jumped nor finished. The change to 0.25 therefore arrives in mid-glide, and a first glide
    // left running would keep pulling the fill towards 0.5.
    Level::onCompletionChange.Raise(0.5f);
    Advance(0.2);
    const float halfway = panel->m_completionGaugeImage->GetFillAmount();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.5f);
    // A newer change takes over from the running one.
    Level::onCompletionChange.Raise(0.25f);
    Advance(0.5);
    EXPECT_FLOAT_EQ(panel->m_completionGaugeImage->GetFillAmount(), 0.25f);
}

TEST_F(GamePanelTest, InterstitialsFollowTheAdSettings) {
    struct Case {
        const char* what;
        std::function<void(AdsSettings&)> configure;
        std::function<void()> trigger;
        std::vector<std::string> expected;
    };
    // Builds a trigger for the table. The flag is captured by value because the returned lambda
    // runs long after this call has ended.
    const auto closed = [](bool upgradeDone) {
        return [upgradeDone] {
            UpgradePopup::onUpgradePopupClosed.Raise(upgradeDone);
        };
    };
    const std::vector<Case> cases{
        {"upgrade visit without a purchase", [](AdsSettings&) {}, closed(false), {}},
        {"upgrade visit with a purchase", [](AdsSettings&) {}, closed(true), {"I_after_upgrade"}},
        {"any upgrade visit",
         [](AdsSettings& a) { a.needToUpgradeToShowInterstitial = false; },
         closed(false),
         {"I_after_upgrade"}},
        {"upgrade interstitial off",
         [](AdsSettings& a) { a.useUpgradeInterstitial = false; },
         closed(true),
         {}},
        {"after a trade",
         [](AdsSettings&) {},
         [] { TradeBehaviour::onPlayerStopTrade.Raise(); },
         {"I_after_trade"}},
        {"trade interstitial off",
         [](AdsSettings& a) { a.useInterstitialAfterTrade = false; },
         [] { TradeBehaviour::onPlayerStopTrade.Raise(); },
         {}},
        {"idle", [](AdsSettings&) {}, [] { PlayerAFK::onPlayerStartAFK.Raise(); }, {"I_after_afk"}},
        {"idle interstitial off",
         [](AdsSettings& a) { a.useAFKInterstitial = false; },
         [] { PlayerAFK::onPlayerStartAFK.Raise(); },
         {}},
    };
    // A copy, not a reference: each pass puts it back before its own change, so a switch turned
    // off by one case does not silence the ads expected by a later one.
    const AdsSettings original = ApplicationManager::config().ads;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsSettings& ads = ApplicationManager::config().ads;
        ads = original;
        c.configure(ads);
        c.trigger();
        EXPECT_EQ(TakeShownAds(), c.expected);
    }
}

TEST_F(GamePanelTest, ThePadOpensTheUpgradePopupOnceAndLeavingItClosesIt) {
    const UpgradeAsset& reach = MakeUpgrade("Reach");
    OpenAtPad({&reach});
    EXPECT_EQ(ui->activePopup(), popup);
    EXPECT_TRUE(popup->isInit());
    EXPECT_TRUE(panel->upgradePopupShowed());

    // Asked again while it is shown: nothing changes.
    popup->Close(0.0f, true);
    // Lets the closing finish, so that the check below would catch a popup opened anew by the
    // repeated request rather than one still on its way out.
    Advance(0.5);
    InteractArea::onUpgradePopupShouldShow.Raise({&reach});
    Advance(0.5);
    EXPECT_FALSE(Active(popup)) << "closed by hand on the pad, it waits for the player to leave";

    // Leaving the pad resets the panel's flag even though the popup is already closed, and only
    // after that does the same request open it again.
    InteractArea::onUpgradePopupShouldHide.Raise();
    EXPECT_FALSE(panel->upgradePopupShowed());
    OpenAtPad({&reach});
    EXPECT_EQ(ui->activePopup(), popup) << "back on the pad, it opens again";
    InteractArea::onUpgradePopupShouldHide.Raise();
    Advance(0.5);
    EXPECT_FALSE(Active(popup));
}

TEST_F(GamePanelTest, AnUpgradePopupKeptWaitingIsDroppedWhenThePlayerLeavesThePad) {
    const UpgradeAsset& reach = MakeUpgrade("Reach");
    // Another popup takes the front first, so the pad's request has to wait in the queue instead
    // of opening.
    ui->OpenPopup<LeaveGamePopup>(0.0f, false);
    Advance(0.5);
    InteractArea::onUpgradePopupShouldShow.Raise({&reach});
    ASSERT_EQ(ui->QueuedPopups(), std::vector<UI::AUIPopup*>{popup});

    InteractArea::onUpgradePopupShouldHide.Raise();
    EXPECT_TRUE(ui->QueuedPopups().empty());
    // Closing the front popup is the moment a waiting one would get its turn; the full second
    // gives a wrongly kept entry time to appear.
    ui->CloseActivePopup(false);
    Advance(1.0);
    EXPECT_FALSE(Active(popup)) << "the player is no longer on the pad";
    EXPECT_EQ(ui->activePopup(), nullptr);
}

TEST_F(GamePanelTest, SettingsOpenOverThePanelAndGoBackToIt) {
    const UpgradeAsset& reach = MakeUpgrade("Reach");
    // The upgrade popup is put in front first, so the settings click has something to close.
    OpenAtPad({&reach});
    panel->m_settingsBtn->OnClick();
    Advance(0.5);
    auto* settings = ui->GetPanel<SettingsPanel>();
    EXPECT_EQ(ui->currentPanel(), settings);
    EXPECT_TRUE(Active(settings));
    EXPECT_TRUE(Active(panel)) << "opened over the game panel";
    EXPECT_EQ(ui->activePopup(), nullptr) << "the popup in front closes first";

    ui->Back(false);
    Advance(0.5);
    EXPECT_EQ(ui->currentPanel(), panel);
    EXPECT_FALSE(Active(settings));
}

TEST_F(GamePanelTest, FrameRateReadOutFollowsTheSavedSetting) {
    EXPECT_FALSE(FpsLabel().GetGameObject().IsActiveSelf()) << "off unless asked for";
    ApplicationManager::datas().SetIsFPSCounterVisible(true);
    EXPECT_TRUE(FpsLabel().GetGameObject().IsActiveSelf());
    // The label is active at once, but its text is read only after a little over a second of
    // frames.
    Advance(1.05);
    EXPECT_EQ(FpsLabel().GetText(), "60fps");

    ApplicationManager::datas().SetIsFPSCounterVisible(false);
    EXPECT_FALSE(FpsLabel().GetGameObject().IsActiveSelf()) << "hidden at once";
    EXPECT_EQ(FpsLabel().GetText(), "");
    // Longer than the wait that produced "60fps" above, so a counter still running behind the
    // hidden label would have written its text again by now.
    Advance(1.5);
    EXPECT_EQ(FpsLabel().GetText(), "");
}

} // namespace
} // namespace Tovel
