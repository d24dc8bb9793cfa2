/*
 * Drives the prompts of the main scene and checks both what is on screen and what reaches the main
 * save. A test raises a button's click event, reports upgrades or changes the fake platform,
 * advances the engine so that animations and saving can run, and then reads the popup and the
 * saved record. The consent card is reached through the prompts component, while the network alert
 * and the rating popup come from the UI manager and show up as its active popup. Two derived
 * fixtures prepare state: one answers the consent question before the screens exist, the other
 * sets the thresholds that decide when a rating may be asked for.
 */
#include "engine/input/input_system.h"
#include "game/app/rating_prompt.h"
#include "game/characters/autoplay_bot.h"
#include "game/screens/gdpr_popup.h"
#include "game/screens/main_scene_prompts.h"
#include "game/screens/network_alert_popup.h"
#include "game/screens/rating_popup.h"
#include "tests/game/screens/game_screens_fixture.h"

#include <gtest/gtest.h>

namespace Tovel {
namespace {

class MainScenePromptsTest : public Testing::GameScreensFixture {
protected:
    MainScenePromptsTest() = default;
    // For state that the screens read as they start, which a test body would set too late. The
    // callback is handed on to the screens fixture.
    explicit MainScenePromptsTest(const std::function<void()>& beforeScreens)
        : GameScreensFixture(beforeScreens) {}

    GDPRPopup& Consent() {
        // Both pointers are followed unchecked, so the scene must have the prompts component with
        // its consent card wired.
        return *ui->GetGameObject().GetComponent<MainScenePrompts>()->m_gdprPopup.Get();
    }
    // Answers the consent question and returns the saved record once the save has run.
    std::optional<SavedDatas> AnswerConsent(bool accept) {
        GDPRPopup& consent = Consent();
        (accept ? consent.m_acceptButton : consent.m_declineButton)->onClick.Raise();
        // The wait covers the closing of the card as well as the save, so callers can test for a
        // closed card straight after this call.
        Advance(1.2);
        return ReadMainSave();
    }
    void PressBack() {
        Engine::InputSystem::Of(GetEngine()).FeedKey(Engine::Key::Escape, true);
        Step();
        // The key goes up only after a step of its own. With press and release fed before the same
        // frame, the screens might not see the key go down.
        Engine::InputSystem::Of(GetEngine()).FeedKey(Engine::Key::Escape, false);
        // Gives a popup closed by the key time to finish its animation, so callers can expect it
        // inactive at once.
        Advance(0.6);
    }
};

// ---- Consent ----

TEST_F(MainScenePromptsTest, FirstStartAsksForConsentAndSavesAnAcceptance) {
    GDPRPopup& consent = Consent();
    ASSERT_TRUE(consent.GetGameObject().IsActiveSelf()) << "asked at start, unanswered";
    EXPECT_EQ(ui->activePopup(), nullptr) << "outside the UI manager's popups";

    consent.m_privacyPolicyLinkButton->onClick.Raise();
    EXPECT_TRUE(consent.GetGameObject().IsActiveSelf()) << "the policy leaves it open";
    // Stops the test here when no address was opened, because back() on an empty list is
    // undefined.
    ASSERT_FALSE(GetPlatform().Urls().Recorded().empty());
    EXPECT_EQ(GetPlatform().Urls().Recorded().back(), consent.m_privacyPolicyLink);

    const std::optional<SavedDatas> saved = AnswerConsent(true);
    EXPECT_FALSE(consent.GetGameObject().IsActiveSelf());
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->gdprAnswered);
    EXPECT_TRUE(saved->gdprAccepted);
}

TEST_F(MainScenePromptsTest, ADeclineIsSavedAsAnAnswerToo) {
    const std::optional<SavedDatas> saved = AnswerConsent(false);
    ASSERT_TRUE(saved.has_value());
    // The two flags are needed together: answered with accepted false is a decline, while a
    // question not yet answered must not be taken for one.
    EXPECT_TRUE(saved->gdprAnswered);
    EXPECT_FALSE(saved->gdprAccepted);
}

// The bot answers as a player would, so its run is not played under the card.
TEST_F(MainScenePromptsTest, TheAutoplayBotAcceptsTheConsentQuestion) {
    // The card has to be open before the bot is added, otherwise finding it closed later would say
    // nothing about the bot.
    ASSERT_TRUE(Consent().GetGameObject().IsActiveSelf());
    GetEngine().CreateGameObject("Autoplay").AddComponent<AutoplayBot>();
    Advance(1.2);
    EXPECT_FALSE(Consent().GetGameObject().IsActiveSelf());
    const std::optional<SavedDatas> saved = ReadMainSave();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->gdprAnswered);
    EXPECT_TRUE(saved->gdprAccepted);
}

class AnsweredConsentTest : public MainScenePromptsTest {
protected:
    // The answer given here is a decline, so the card can only stay away because the question was
    // answered, not because it was accepted.
    AnsweredConsentTest()
        : MainScenePromptsTest([] { ApplicationManager::datas().SetGdprAnswer(false); }) {}
};

TEST_F(AnsweredConsentTest, AnAnsweredQuestionIsNotAskedAgain) {
    // A full second passes first, so a card that opens late is caught as well.
    Advance(1.0);
    EXPECT_FALSE(Consent().GetGameObject().IsActiveSelf());
}

// ---- Network alert ----

TEST_F(MainScenePromptsTest, LosingTheConnectionShowsTheAlertUntilItsButtonSlidesItAway) {
    NetworkAlertPopup* alert = ui->GetPopup<NetworkAlertPopup>();
    ASSERT_NE(alert, nullptr);
    Advance(1.5);
    EXPECT_EQ(ui->activePopup(), nullptr) << "connected: nothing to say";

    // From here the test relies on the alert being raised by the loss itself. The 1.5 seconds
    // spent connected have shown that it does not open by itself.
    GetPlatform().SetInternetReachable(false);
    Advance(1.2);
    ASSERT_EQ(ui->activePopup(), alert);
    EXPECT_GT(alert->m_background->GetAlpha(), 0.9f) << "the background faded in";
    EXPECT_GT(alert->m_panelContainerScreenYDelta, 0.0f) << "the panel's height, measured";
    Advance(3.0);
    EXPECT_EQ(ui->activePopup(), alert) << "stays while offline: it is not asked for twice";

    // Taken while the panel is at rest. The value serves twice: during closing the panel must be
    // lower than this, and on the second alert it must be back at exactly this height.
    const Engine::Vector2 shown = alert->m_panel->GetAnchoredPosition();
    alert->m_closeAnimButton->onClick.Raise();
    // The two waits bracket the closing animation: after 0.3 seconds it must still be running, and
    // after 0.7 seconds in total it must be over.
    Advance(0.3);
    EXPECT_TRUE(alert->GetGameObject().IsActiveSelf()) << "closing animation running";
    EXPECT_LT(alert->m_panel->GetAnchoredPosition().y, shown.y);
    Advance(0.4);
    EXPECT_FALSE(alert->GetGameObject().IsActiveSelf());
    EXPECT_EQ(ui->activePopup(), nullptr);

    // The connection has to come back before it can be lost again. Staying offline raises no
    // second alert, so without this step the last check would fail.
    GetPlatform().SetInternetReachable(true);
    Advance(1.2);
    EXPECT_FALSE(alert->GetGameObject().IsActiveSelf()) << "reconnecting says nothing";
    GetPlatform().SetInternetReachable(false);
    Advance(1.2);
    EXPECT_EQ(ui->activePopup(), alert) << "a second loss, a second alert";
    EXPECT_FLOAT_EQ(alert->m_panel->GetAnchoredPosition().y, shown.y) << "the panel is back";
}

// ---- Rating request ----

class RatingRequestTest : public MainScenePromptsTest {
protected:
    RatingRequestTest() {
        agent->ready = false; // no interstitial after the upgrades in these tests
        ApplicationManager::config().ads.useBanner = true;
        ApplicationManager::config().ratebox.useRatebox = true;
        // Two upgrades, no waiting, an hour between showings.
        Prompt().Configure({2, 1.0f, 0.0f, 0.0f});
    }
    // The cast is unchecked and holds only while the installed prompt is the logged one. A
    // reference is returned, so Configure changes the prompt the game itself uses.
    static LoggedRatingPrompt& Prompt() {
        return static_cast<LoggedRatingPrompt&>(*ApplicationManager::ratingPrompt());
    }
    // Buys an upgrade at the pad and walks off, which closes the upgrade popup.
    void UpgradeAndLeave() {
        OpenAtPad({&m_upgrade});
        // The upgrade is reported while its popup is still open, and the hide event follows. After
        // the wait the active popup is therefore the rating popup or not, with the upgrade popup
        // out of the way.
        UpgradeAsset::onUpgradeDone.Raise(m_upgrade.name);
        InteractArea::onUpgradePopupShouldHide.Raise();
        Advance(0.6);
    }
    RatingPopup* Rating() { return ui->GetPopup<RatingPopup>(); }

    // Initialised after the base fixture is up and before this constructor's body. It is a
    // reference, not a copy, so the asset has to outlive the test.
    const UpgradeAsset& m_upgrade = MakeUpgrade("Rated");
};

TEST_F(RatingRequestTest, OpensThroughThePromptsGateWithTheBannerHiddenAndARatingIsKept) {
    // The banner must be showing beforehand, or finding it hidden under the question and back
    // afterwards would prove nothing.
    agent->bannerShown = true;
    UpgradeAndLeave();
    EXPECT_NE(ui->activePopup(), Rating()) << "one upgrade of two";
    EXPECT_EQ(Prompt().ShownCount(), 0);

    UpgradeAndLeave();
    ASSERT_EQ(ui->activePopup(), Rating());
    EXPECT_FALSE(agent->bannerShown) << "no banner under the question";

    Rating()->m_yesRateButton->onClick.Raise();
    Advance(1.2);
    EXPECT_FALSE(Rating()->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(agent->bannerShown) << "the banner is back";
    const std::optional<SavedDatas> saved = ReadMainSave();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rateboxShown, 1);

    // With the upgrade count and the waits all at zero, the thresholds no longer hold the popup
    // back. If it stays closed now, the earlier rating is the reason.
    Prompt().Configure({0, 0.0f, 0.0f, 0.0f});
    UpgradeAndLeave();
    EXPECT_FALSE(Rating()->GetGameObject().IsActiveSelf()) << "rated once is enough";
    EXPECT_EQ(Prompt().ShownCount(), 1);
}

// "Not really" only closes; going back is the prompt's "later", which starts the cooldown
// again. Neither counts as a rating.
TEST_F(RatingRequestTest, NoClosesAndBackPutsThePromptOff) {
    UpgradeAndLeave();
    UpgradeAndLeave();
    ASSERT_EQ(ui->activePopup(), Rating());
    const std::uint32_t shownAt = Prompt().State().lastShownOrPostponed;
    // The stamp is an integer, so enough time must pass for a postponement to give a different
    // number. Without the pause, an unchanged stamp would not show that the button left it alone.
    Advance(2.0);
    Rating()->m_noLikeButton->onClick.Raise();
    Advance(0.6);
    EXPECT_FALSE(Rating()->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Prompt().State().lastShownOrPostponed, shownAt);

    UpgradeAndLeave();
    EXPECT_FALSE(Rating()->GetGameObject().IsActiveSelf()) << "within the cooldown";

    // Only the second value changes, from an hour to none. The popup opening on the next upgrade
    // thus shows that the cooldown alone had kept it closed.
    Prompt().Configure({2, 0.0f, 0.0f, 0.0f});
    UpgradeAndLeave();
    ASSERT_EQ(ui->activePopup(), Rating());
    const std::uint32_t shownAgainAt = Prompt().State().lastShownOrPostponed;
    // Again the clock has to move on from the showing, so that the stamp written by going back is
    // strictly greater.
    Advance(2.0);
    PressBack();
    EXPECT_FALSE(Rating()->GetGameObject().IsActiveSelf());
    EXPECT_GT(Prompt().State().lastShownOrPostponed, shownAgainAt) << "put off when going back";
    EXPECT_EQ(ApplicationManager::datas().rateboxShown(), 0);
}

} // namespace
} // namespace Tovel
