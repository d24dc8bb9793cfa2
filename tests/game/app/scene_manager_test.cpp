/*
 * Drives the main scene manager against a scripted ad agent and checks what an ad does to the
 * running game: the busy overlay, the time scale, the paused sound and the events handed back to
 * the caller. BootScene builds the start-up manager first and the scene second, because the scene
 * manager looks for the start-up side when it comes alive. Tests then call the manager directly
 * and end ads by hand through the agent, so no real ad or waiting is involved. First-frame work,
 * such as opening a panel, happens only once a test steps the engine.
 */
#include "game/ads/a_ads_agent.h"
#include "game/app/application_manager.h"
#include "game/app/main_scene_manager.h"
#include "game/app/rating_prompt.h"
#include "game/audio/sound_player.h"
#include "game/ui/a_ui_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scripted_ad_agent.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Tovel {
namespace {

using Testing::GameFixture;

using Testing::ScriptedAdAgent;

// Has a type of its own so that panels can be told apart by type: the scene holds a FirstPanel,
// while the plain UI::AUIPanel type stays unregistered for the refusal test.
class FirstPanel final : public UI::AUIPanel {};

// The pointers kept here are null until BootScene runs and refer to components living on engine
// objects, so m_manager must not be used once its object has been destroyed.
class SceneManagerTest : public GameFixture {
protected:
    // The start-up manager with ads on, then a scene with a UI manager (with its busy overlay)
    // and the main scene manager.
    void BootScene(const std::function<void(GameConfig&)>& configure = {}) {
        // The agent has to exist before the application manager, which is handed its pointer.
        m_agent = &GetEngine().CreateGameObject("Ads").AddComponent<ScriptedAdAgent>();
        CreateApplicationManager(
            [&](GameConfig& c) {
                c.application.enableAds = true;
                c.ads.useInterstitial = true;
                c.ads.useBanner = true;
                // The test's own changes come last, so they can override the ad switches set
                // above.
                if (configure) {
                    configure(c);
                }
            },
            m_agent);
        Boot();
        Engine::GameObject& canvas = GetEngine().CreateGameObject("Canvas");
        // Kept inactive while it is put together, so the UI manager wakes with its popup and its
        // panel already in place.
        canvas.SetActive(false);
        m_ui = &canvas.AddComponent<UI::AUIManager>();
        Engine::GameObject& busy = canvas.CreateChild("ProcessingPopup");
        m_busy = &busy.AddComponent<UI::ProcessingPopup>();
        // Hidden from the start, so BusyShown() turns true only if something shows the overlay.
        busy.SetActive(false);
        m_ui->SetProcessingPopup(m_busy);
        m_panel = &canvas.CreateChild("FirstPanel").AddComponent<FirstPanel>();
        m_ui->AddPanel(*m_panel);
        canvas.SetActive(true);

        Engine::GameObject& object = GetEngine().CreateGameObject("SceneManager");
        // The same order as for the canvas: the UI manager is assigned before the scene manager
        // becomes active and links the two.
        object.SetActive(false);
        m_manager = &object.AddComponent<MainSceneManager>();
        m_manager->SetUIManager(m_ui);
        object.SetActive(true);
    }
    bool BusyShown() const { return m_busy->GetGameObject().IsActiveSelf(); }
    // The cast is unchecked and holds while the silent player is installed; a live SoundManager
    // would take its place.
    SilentSoundPlayer& Sound() { return static_cast<SilentSoundPlayer&>(Sounds::Player()); }
    // Dereferences the start-up manager's prompt, so BootScene must have run.
    LoggedRatingPrompt& Prompt() {
        return static_cast<LoggedRatingPrompt&>(*ApplicationManager::ratingPrompt());
    }

    ScriptedAdAgent* m_agent = nullptr;
    UI::AUIManager* m_ui = nullptr;
    UI::ProcessingPopup* m_busy = nullptr;
    FirstPanel* m_panel = nullptr;
    MainSceneManager* m_manager = nullptr;
};

TEST_F(SceneManagerTest, RegistersItselfAndGivesTheUIManagerItsSceneManager) {
    BootScene();
    EXPECT_EQ(ApplicationManager::currentSceneManager(), m_manager);
    EXPECT_EQ(m_ui->sceneManager(), m_manager);
    EXPECT_EQ(m_manager->UI(), m_ui);
}

// BootScene is left out on purpose: with no application manager the scene manager must not
// register itself, and must load the start-up scene within three frames.
TEST_F(SceneManagerTest, OpenedWithoutTheStartUpSceneGoesBackToIt) {
    bool built = false;
    GetEngine().RegisterScene("InitScene", [&](Engine::Scene&) { built = true; });
    GetEngine().CreateGameObject("SceneManager").AddComponent<MainSceneManager>();
    EXPECT_EQ(ApplicationManager::currentSceneManager(), nullptr);
    Step(3);
    EXPECT_TRUE(built);
    EXPECT_EQ(GetEngine().GetActiveSceneName(), "InitScene");
}

TEST_F(SceneManagerTest, InterstitialFreezesTheGameBehindTheBusyOverlayUntilItEnds) {
    // Both endings run in one scene, so the second pass also shows that the first left the manager
    // able to show another ad.
    for (InterstitialEvent end : {InterstitialEvent::Closed, InterstitialEvent::Failed}) {
        SCOPED_TRACE(static_cast<int>(end));
        if (m_manager == nullptr) {
            BootScene();
        }
        ASSERT_TRUE(m_manager->ShowInterstitial("IS_after_refill"));
        EXPECT_EQ(m_agent->shown.back(), "IS_after_refill");
        EXPECT_TRUE(BusyShown());
        EXPECT_EQ(m_busy->message(), "Loading ad");
        EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 0.0f);
        EXPECT_TRUE(Sound().IsPaused());

        // No frame is stepped before the checks: the game must be restored within the agent's
        // report itself.
        m_agent->EndInterstitial(end);
        EXPECT_FALSE(BusyShown());
        EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 1.0f);
        EXPECT_FALSE(Sound().IsPaused());
    }
}

// With review mode on and an agent that has nothing ready, the false return is the caller's whole
// answer; its callback stays uncalled.
TEST_F(SceneManagerTest, RefusedAdsTouchNothingAndReturnFalse) {
    BootScene([](GameConfig& c) { c.ads.reviewMode = true; });
    m_agent->ready = false;
    int called = 0;
    EXPECT_FALSE(m_manager->ShowInterstitial("IS_after_trade"));
    EXPECT_FALSE(m_manager->ShowRewardedVideo([&](RewardedVideoEvent) { ++called; }, "RV"));
    EXPECT_FALSE(BusyShown());
    EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 1.0f);
    EXPECT_FALSE(Sound().IsPaused());
    EXPECT_TRUE(m_agent->shown.empty());
    EXPECT_EQ(called, 0);
}

TEST_F(SceneManagerTest, RewardedVideoRestoresTheGameThenTellsTheCallerOnce) {
    BootScene();
    for (RewardedVideoEvent end :
         {RewardedVideoEvent::Rewarded, RewardedVideoEvent::Failed, RewardedVideoEvent::Closed}) {
        SCOPED_TRACE(static_cast<int>(end));
        // Made anew in each pass, so it holds the reports of one ad only.
        std::vector<RewardedVideoEvent> heard;
        // A value the game's time scale does not take here, so a callback that never ran would
        // show up.
        float timeScaleHeard = -1.0f;
        ASSERT_TRUE(m_manager->ShowRewardedVideo(
            [&](RewardedVideoEvent event) {
                heard.push_back(event);
                // Sampled inside the callback, because afterwards the scale would read 1 whichever
                // of the two came first.
                timeScaleHeard = GetTime().GetTimeScale();
            },
            "RV_WinPanel_GaugeMultiplyReward"));
        EXPECT_TRUE(BusyShown());
        EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 0.0f);

        m_agent->EndRewardedVideo(end);
        m_agent->EndRewardedVideo(end); // a stray second report reaches nobody
        EXPECT_EQ(heard, std::vector<RewardedVideoEvent>{end});
        EXPECT_FLOAT_EQ(timeScaleHeard, 1.0f) << "the game runs again before the caller hears";
        EXPECT_FALSE(BusyShown());
        EXPECT_FALSE(Sound().IsPaused());
    }
}

TEST_F(SceneManagerTest, AdEndingAfterItsSceneManagerIsGoneStillUnfreezesTheGame) {
    BootScene();
    ASSERT_TRUE(m_manager->ShowRewardedVideo([](RewardedVideoEvent) {}, "RV"));
    // The ad is still running when its scene manager goes, so unfreezing may not depend on that
    // object being alive.
    Engine::Destroy(m_manager->GetGameObject());
    Step(1);
    m_agent->EndRewardedVideo(RewardedVideoEvent::Failed);
    EXPECT_FLOAT_EQ(GetTime().GetTimeScale(), 1.0f);
    EXPECT_FALSE(Sound().IsPaused());
}

TEST_F(SceneManagerTest, BannerFollowsTheAdSwitches) {
    BootScene([](GameConfig& c) { c.ads.reviewMode = true; });
    // Cleared by hand so that the next check reads the effect of ShowBanner alone.
    m_agent->bannerShown = false;
    m_manager->ShowBanner();
    EXPECT_FALSE(m_agent->bannerShown);
    // Changes the live configuration: the switch is read again at the next ShowBanner, without a
    // new boot.
    ApplicationManager::config().ads.reviewMode = false;
    m_manager->ShowBanner();
    EXPECT_TRUE(m_agent->bannerShown);
    m_manager->HideBanner();
    EXPECT_FALSE(m_agent->bannerShown);
}

TEST_F(SceneManagerTest, FirstFrameOpensTheFirstPanelConfiguresTheRatingPromptAndShowsBanner) {
    // The two delays are given in minutes and reach the prompt in hours, 90 as 1.5 and 30 as 0.5,
    // while the interval of 48 is passed on unchanged.
    BootScene([](GameConfig& c) {
        c.ratebox.minEventCount = 3;
        c.ratebox.intervalBetweenShow = 48;
        c.ratebox.delayFirstShow = 90;
        c.ratebox.delayAfterLaunch = 30;
    });
    // Has to be set before the first step, which is when the panel is opened.
    m_manager->SetPanelToOpen(m_panel);
    // Reset so that a true value after the step can only come from the first frame.
    m_agent->bannerShown = false;
    int ready = 0;
    Engine::Connection readyConnection = ASceneManager::onSceneReady.Connect([&] { ++ready; });
    EXPECT_FALSE(m_panel->GetGameObject().IsActiveSelf()) << "the UI manager hides its panels";

    Step(1);
    EXPECT_TRUE(m_panel->GetGameObject().IsActiveSelf());
    EXPECT_EQ(m_ui->currentPanel(), m_panel);
    EXPECT_EQ(m_ui->rootPanel(), m_panel);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(Prompt().IsInitialized());
    EXPECT_EQ(Prompt().Settings().minCustomEventsCount, 3);
    EXPECT_FLOAT_EQ(Prompt().Settings().postponeCooldownInHours, 48.0f);
    EXPECT_FLOAT_EQ(Prompt().Settings().delayAfterInstallInHours, 1.5f);
    EXPECT_FLOAT_EQ(Prompt().Settings().delayAfterLaunchInHours, 0.5f);
    EXPECT_TRUE(m_agent->bannerShown);
    EXPECT_FALSE(GetLog().Contains("First Panel is missing"));
}

// SetPanelToOpen is never called here; the error must not stop the first frame before the rating
// prompt is set up.
TEST_F(SceneManagerTest, MissingFirstPanelIsLoggedAndTheRestStillRuns) {
    BootScene();
    Step(1);
    EXPECT_TRUE(GetLog().Contains("First Panel is missing", Engine::LogLevel::Error));
    EXPECT_TRUE(Prompt().IsInitialized());
}

TEST_F(SceneManagerTest, UnknownPanelIsRefusedWithTheManagersMessage) {
    BootScene();
    // Asks for the base type although a FirstPanel is registered: a derived panel does not stand
    // in for it, and the answer is null.
    EXPECT_EQ(m_ui->OpenPanel(typeid(UI::AUIPanel), 0.0f, false, true, false, false, true),
              nullptr);
    EXPECT_TRUE(
        GetLog().Contains("AUIManager - Do not have panel [AUIPanel].", Engine::LogLevel::Error));
}

TEST_F(SceneManagerTest, QuitAsksTheApplicationToQuit) {
    BootScene();
    // Quitting is a request flag on the engine, so it can be read at once without stepping a
    // frame.
    m_manager->OnQuit();
    EXPECT_TRUE(GetEngine().IsQuitRequested());
}

} // namespace
} // namespace Tovel
