/*
 * Follows the screen from start-up to play: the fades to and from black, the loading screen, the
 * launch veil and at last the whole game run headless. FadeIn goes to black and FadeOut reveals;
 * each calls its own completion and then a one-shot static action. The loading screen waits for
 * both its scene load and the first level, which it learns from GameManager's static flag and
 * event. Tests move time forward by hand, usually a little past a duration, so that rounding to
 * frames cannot decide the result.
 */
#include "engine/canvas/canvas_system.h"
#include "engine/tween/tween_system.h"
#include "game/app/fade_manager.h"
#include "game/app/game_app.h"
#include "game/app/game_manager.h"
#include "game/app/launch_game_fade.h"
#include "game/app/logo_fade.h"
#include "game/app/main_scene_manager.h"
#include "game/app/scene_loading.h"
#include "game/app/simple_fade.h"
#include "game/data/game_assets_loader.h"
#include "game/ui/a_ui_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

using Testing::GameFixture;

class FadeTest : public GameFixture {
protected:
    // Instantiates the manager with both effects and keeps pointers to them. The searches pass
    // true to include inactive objects, because one of the two effects starts switched off.
    FadeManager& CreateFadeManager(bool useLogoFadePerDefault) {
        GetEngine().Instantiate(FadeManager::FadeManagerTemplate(useLogoFadePerDefault));
        FadeManager* manager = FadeManager::Instance();
        EXPECT_NE(manager, nullptr);
        m_logo = GetEngine().FindFirst<LogoFade>(true);
        m_simple = GetEngine().FindFirst<SimpleFade>(true);
        return *manager;
    }
    // Reads the object's own switch. CreateFadeManager must have run before, since the effect
    // pointers are null until then.
    static bool Active(const Engine::Component* component) {
        return component->GetGameObject().IsActiveSelf();
    }
    // Defaults of the configuration: no application manager in these tests.
    static constexpr float kDuration = 0.5f;

    LogoFade* m_logo = nullptr;
    SimpleFade* m_simple = nullptr;
};

class FadeDefaultTest : public FadeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FadeDefaultTest, StartsOnBlackWithTheDefaultEffect) {
    const bool logoPerDefault = GetParam();
    CreateFadeManager(logoPerDefault);
    EXPECT_EQ(FadeManager::useLogoFadePerDefault, logoPerDefault);
    EXPECT_EQ(Active(m_logo), logoPerDefault);
    EXPECT_EQ(Active(m_simple), !logoPerDefault);
    if (logoPerDefault) {
        // The two effects measure black differently: the logo by a hole that has shrunk to size 0,
        // the simple one by an alpha of 1.
        EXPECT_FLOAT_EQ(m_logo->iconSize(), 0.0f) << "all black";
    } else {
        EXPECT_FLOAT_EQ(m_simple->alpha(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, FadeDefaultTest, ::testing::Bool());

TEST_F(FadeTest, SimpleEffectServesEveryDefaultFadeWhenTheLogoIsOff) {
    CreateFadeManager(false);
    bool revealed = false;
    FadeManager::FadeOut(
        0.0f, [&] { revealed = true; }, true);
    Advance(kDuration + 0.1);
    EXPECT_TRUE(revealed);
    EXPECT_FALSE(Active(m_simple)) << "a finished reveal puts the effect away";
    EXPECT_FLOAT_EQ(m_simple->alpha(), 0.0f);
    EXPECT_FALSE(Active(m_logo)) << "the logo effect is never used";

    bool black = false;
    FadeManager::FadeIn(
        0.0f, [&] { black = true; }, false);
    // Unlike a reveal, a finished fade to black must leave its effect active, or the scene would
    // show again.
    Advance(kDuration + 0.1);
    EXPECT_TRUE(black);
    EXPECT_TRUE(Active(m_simple));
    EXPECT_FLOAT_EQ(m_simple->alpha(), 1.0f);
    EXPECT_FALSE(Active(m_logo));
}

TEST_F(FadeTest, ANewFadeReplacesTheRunningOneWhoseCompletionNeverComes) {
    for (bool logo : {true, false}) {
        SCOPED_TRACE(logo ? "logo" : "simple");
        // Only the first pass creates the manager; the second finds the same instance and reuses
        // its effects.
        if (FadeManager::Instance() == nullptr) {
            CreateFadeManager(true);
        }
        // The effect is called directly, not through the manager's default, so both kinds go
        // through the same steps.
        BaseFadeEffect& effect = logo ? static_cast<BaseFadeEffect&>(*m_logo) : *m_simple;
        std::vector<std::string> calls;
        // Set again in each pass because a finished fade clears it. It captures the pass's own
        // `calls`, so it must not survive the pass.
        FadeManager::onFadeInFinishedAction = [&] {
            calls.push_back("action");
        };
        effect.FadeIn(
            0.0f, [&] { calls.push_back("first"); }, true);
        Advance(kDuration / 2);
        // Starts halfway through the first fade. The 1.5 seconds that follow would be enough for
        // both completions, so the missing "first" shows that it was dropped and not just late.
        effect.FadeIn(
            0.0f, [&] { calls.push_back("second"); }, true);
        Advance(kDuration * 3);
        EXPECT_EQ(calls, (std::vector<std::string>{"second", "action"}));
        EXPECT_FALSE(FadeManager::onFadeInFinishedAction) << "the action is one-shot";
    }
}

TEST_F(FadeTest, FadesWaitTheirDelayAndTheBlockerFollowsTheRequest) {
    CreateFadeManager(true);
    // Fixes the larger side at 800, from which the starting size of the hole is worked out below:
    // 800 * 6 = 4800.
    Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({400.0f, 800.0f});
    Engine::GameObject* blocker = m_logo->GetGameObject().FindChild("BlockModal");
    ASSERT_NE(blocker, nullptr);
    bool revealed = false;
    FadeManager::FadeOut(
        1.0f, [&] { revealed = true; }, true);
    // The last argument of a fade decides whether the blocker is on. It applies at once, even
    // while the one-second delay is still running.
    EXPECT_TRUE(blocker->IsActiveSelf());
    // Delay and fade end at 1.5 seconds: at 1.45 the completion must not have come, at 1.55 it
    // must have.
    Advance(1.0 + kDuration - 0.05);
    EXPECT_FALSE(revealed);
    Advance(0.1);
    EXPECT_TRUE(revealed);
    EXPECT_FALSE(Active(m_logo));

    FadeManager::LogoFadeIn(0.0f, nullptr, false);
    EXPECT_FALSE(blocker->IsActiveSelf());
    EXPECT_FLOAT_EQ(m_logo->iconSize(), 800.0f * 6.0f) << "the hole starts larger than the screen";
    Advance(kDuration + 0.05);
    EXPECT_FLOAT_EQ(m_logo->iconSize(), 0.0f);
    EXPECT_TRUE(Active(m_logo)) << "black stays up";
}

TEST_F(FadeTest, WithoutAFadeManagerAFadeEndsAtOnce) {
    std::vector<std::string> calls;
    FadeManager::onFadeInFinishedAction = [&] {
        calls.push_back("in action");
    };
    FadeManager::onFadeOutFinishedAction = [&] {
        calls.push_back("out action");
    };
    // Time is not advanced, so the half-second delay is skipped as well. Calling back at once
    // keeps callers working in scenes without a fade manager.
    FadeManager::FadeIn(
        0.5f, [&] { calls.push_back("in"); }, true);
    FadeManager::FadeOut(
        0.5f, [&] { calls.push_back("out"); }, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "in action", "out", "out action"}));
    EXPECT_FALSE(FadeManager::onFadeInFinishedAction) << "one-shot";
}

TEST_F(FadeTest, TravelWaitsForBlackThenRevealsTheNewWorld) {
    CreateApplicationManager();
    Boot();
    CreateFadeManager(true);
    VokGameManager& manager =
        GetEngine().CreateGameObject("GameManager").AddComponent<VokGameManager>();
    // Long enough for the first level load and the reveal after it, so the travel below starts
    // from a clear screen.
    Advance(2.0);
    ASSERT_NE(manager.level(), nullptr);
    const std::string first = manager.level()->GetName();
    EXPECT_FALSE(Active(m_logo)) << "the start-up reveal ran";

    int worldChanges = 0;
    Engine::Connection changed = GameManager::onWorldChange.Connect([&] { ++worldChanges; });
    // Records the size of the hole at the moment the world is left; a value other than 0 would
    // mean that the player sees the pooled elements vanish.
    std::vector<float> iconSizeWhenHiding;
    Engine::Connection hidden = GameManager::hideAllPooledElements.Connect(
        [&] { iconSizeWhenHiding.push_back(m_logo->iconSize()); });
    manager.GoToWorld(1, false);
    // At 0.4 of 0.5 seconds the screen is not black yet, so the old level must still be there.
    Advance(kDuration - 0.1);
    EXPECT_EQ(manager.level()->GetName(), first) << "still fading to black";
    EXPECT_TRUE(Active(m_logo));
    // This makes 1.2 seconds since the request: 0.5 to black, 0.5 to reveal, and 0.2 for the level
    // load in between.
    Advance(kDuration + 0.3);
    EXPECT_EQ(iconSizeWhenHiding, std::vector<float>{0.0f}) << "the world is left once black";
    ASSERT_NE(manager.level(), nullptr);
    EXPECT_EQ(manager.level()->GetName(), ApplicationManager::assets().GetLevel(1)->name);
    EXPECT_EQ(worldChanges, 1);
    EXPECT_FALSE(Active(m_logo)) << "revealed";
}

class LoadingScreenTest : public GameFixture {
protected:
    // A main scene that takes `steps` frames to build.
    void RegisterMainScene(int steps) {
        std::vector<Engine::SceneBuilder> builders;
        for (int i = 0; i < steps; ++i) {
            // The index is captured by value, because the builders run frames later, when the loop
            // variable is gone.
            builders.push_back(
                [i](Engine::Scene& scene) { scene.CreateGameObject("Part " + std::to_string(i)); });
        }
        GetEngine().RegisterScene("MainScene", std::move(builders));
    }
    // The search includes inactive objects, so null means that the screen was destroyed and not
    // only hidden.
    SceneLoading* Screen() { return GetEngine().FindFirst<SceneLoading>(true); }
};

TEST_F(LoadingScreenTest, BarFollowsTheLoadAndTheScreenWaitsForTheFirstLevel) {
    RegisterMainScene(4);
    GetEngine().Instantiate(SceneLoading::LoadingScreenTemplate());
    Engine::GameObject* camera = GetEngine().FindGameObject("LoadingCamera", true);
    ASSERT_NE(camera, nullptr);
    auto* fill = GetEngine().FindGameObject("Fill", true)->GetComponent<Engine::UiImage>();

    std::vector<float> fills;
    // The limit of 20 frames ends the loop if the scene never becomes active; the assertion after
    // it then reports the failure.
    while (GetEngine().GetActiveSceneName() != "MainScene" && fills.size() < 20) {
        Step(1);
        fills.push_back(fill->GetFillAmount());
    }
    ASSERT_EQ(GetEngine().GetActiveSceneName(), "MainScene");
    EXPECT_GE(fills.size(), 4u) << "one builder step per frame";
    EXPECT_LT(fills.front(), 0.5f) << "the bar starts empty, it does not shrink from full";
    // Progress must never step back from one frame to the next.
    for (std::size_t i = 1; i < fills.size(); ++i) {
        EXPECT_GE(fills[i], fills[i - 1]);
    }
    ASSERT_NE(Screen(), nullptr) << "the screen survives the scene it loaded";

    Advance(2.0);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 1.0f);
    ASSERT_NE(Screen(), nullptr) << "no level yet";
    EXPECT_TRUE(camera->IsActiveSelf());

    // The flag is set before the event is raised, the same order listeners see from a real load.
    GameManager::levelLoaded = true;
    GameManager::onLevelLoaded.Raise();
    // The loading camera goes off in the same call, while the screen itself still needs
    // FadeAwayDuration to disappear.
    EXPECT_FALSE(camera->IsActiveSelf());
    Advance(SceneLoading::FadeAwayDuration + 0.05);
    EXPECT_EQ(Screen(), nullptr);
    // The event is static and outlives the screen, so a listener left behind would point at a
    // destroyed object.
    EXPECT_EQ(GameManager::onLevelLoaded.ListenerCount(), 0u);
}

TEST_F(LoadingScreenTest, ALevelInBeforeTheSceneLoadEndsLetsTheScreenGoWhenItsLoadIsDone) {
    RegisterMainScene(3);
    // The level is announced before the screen exists, so its event will not come again. The
    // screen has to read the flag when its own load is done.
    GameManager::levelLoaded = true;
    GetEngine().Instantiate(SceneLoading::LoadingScreenTemplate());
    Step(6);
    ASSERT_EQ(GetEngine().GetActiveSceneName(), "MainScene");
    Advance(SceneLoading::FillDuration + SceneLoading::FadeAwayDuration + 0.1);
    EXPECT_EQ(Screen(), nullptr) << "no onLevelLoaded needed";
}

TEST_F(LoadingScreenTest, DestroyedEarlyItLeavesNoListenerBehind) {
    // The many steps make for a long load, during which the screen is then destroyed.
    RegisterMainScene(30);
    GetEngine().Instantiate(SceneLoading::LoadingScreenTemplate());
    Advance(1.0);
    ASSERT_NE(Screen(), nullptr);
    Engine::Destroy(Screen()->GetGameObject());
    Step(1);
    EXPECT_EQ(GameManager::onLevelLoaded.ListenerCount(), 0u);
    // With a listener left behind, this would call into the destroyed screen.
    GameManager::onLevelLoaded.Raise();
    Step(2);
}

class LaunchVeilTest : public FadeTest {};

TEST_F(LaunchVeilTest, EveryLevelLoadHandsOverToABlackScreenAndADelayedReveal) {
    CreateApplicationManager();
    Boot();
    CreateFadeManager(true);
    GetEngine().Instantiate(LaunchGameFade::VeilTemplate());
    auto* veil = GetEngine().FindFirst<LaunchGameFade>(true);
    auto* image = GetEngine().FindGameObject("Veil", true)->GetComponent<Engine::UiImage>();
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    // Switched off first, so that finding it active after the event proves that the veil's
    // handover turned it on.
    m_logo->GetGameObject().SetActive(false);

    const float delay = ApplicationManager::config().ui.fadeTransitionDelay;
    // The second pass starts with the veil already inactive, so its listener must stay connected
    // while its object is switched off.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        GameManager::onLevelLoaded.Raise();
        EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
        EXPECT_TRUE(Active(m_logo));
        EXPECT_FLOAT_EQ(m_logo->iconSize(), 0.0f) << "black at once";
        // The reveal waits for the configured delay, during which the new level stays behind
        // black.
        Advance(delay + kDuration + 0.1);
        EXPECT_FALSE(Active(m_logo)) << "revealed";
        EXPECT_FALSE(Active(veil));
    }
}

// The real program's scenes, booted headless.
class BootTest : public ::testing::Test {
protected:
    // The game classes keep static state. It is reset before the test against leftovers of earlier
    // ones, and afterwards for those that follow.
    BootTest() { Testing::ResetGameClassState(); }
    ~BootTest() override { Testing::ResetGameClassState(); }
    Testing::TempFolder m_folder;
};

TEST_F(BootTest, StartUpSceneLoadsTheMainSceneAndTheFirstWorldThenTheLoadingScreenGoes) {
    CommandLineOptions options;
    options.headless = true;
    // Player data goes into a temporary folder, so the run starts without a save and therefore in
    // world 0.
    options.dataDir = (m_folder.Path() / "data").string();
    options.contentDir = DefaultContentDirectory().string();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Prepare(error)) << error;
    Engine::Engine& engine = app.GetEngine();
    ASSERT_NE(engine.FindFirst<SceneLoading>(), nullptr);

    int levelLoads = 0;
    // Connected after Prepare but before the first Frame call, so level loads during the frames
    // are counted.
    Engine::Connection loaded = GameManager::onLevelLoaded.Connect([&] { ++levelLoads; });
    for (int frame = 0; frame < 180; ++frame) {
        app.Frame(engine.GetFrameTime());
    }
    EXPECT_EQ(engine.GetActiveSceneName(), "MainScene");
    EXPECT_EQ(levelLoads, 1);
    EXPECT_TRUE(GameManager::levelLoaded);
    VokGameManager* gameManager = VokGameManager::Instance();
    ASSERT_NE(gameManager, nullptr);
    ASSERT_NE(gameManager->level(), nullptr);
    EXPECT_EQ(gameManager->level()->GetName(), ApplicationManager::assets().GetLevel(0)->name);
    EXPECT_EQ(engine.FindFirst<SceneLoading>(true), nullptr);
    EXPECT_NE(dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager()), nullptr);
    ASSERT_NE(ApplicationManager::currentSceneManager()->UI(), nullptr);
    EXPECT_NE(ApplicationManager::currentSceneManager()->UI()->currentPanel(), nullptr);
    EXPECT_NE(ApplicationManager::adsAgent(), nullptr) << "the ad agent survives the scene load";
    // The veil is expected to be inactive, so the search has to include inactive objects to find
    // it.
    const LaunchGameFade* veil = engine.FindFirst<LaunchGameFade>(true);
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->GetGameObject().IsActiveSelf()) << "the veil has lifted";
}

// A second game in the same process (a benchmark's repetition) starts as the first did: the
// first one's managers leave no callbacks or data behind them.
TEST(GameAppTest, ASecondGameInTheSameProcessStartsAsTheFirstDid) {
    Testing::TempFolder folder;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CommandLineOptions options;
        options.headless = true;
        options.autoplay = true;
        // Each run has its own folder, data0 and data1, so the second cannot inherit the first
        // one's save. Only state kept in the process could make it differ.
        options.dataDir = (folder.Path() / ("data" + std::to_string(run))).string();
        options.contentDir = DefaultContentDirectory().string();
        // The app is destroyed at the end of each pass, before the next one is built. The static
        // state is not reset here: the game has to clean up after itself.
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Prepare(error)) << error;
        app.RunHeadlessFrames(240);
        EXPECT_EQ(app.GetEngine().GetActiveSceneName(), "MainScene");
        EXPECT_TRUE(GameManager::levelLoaded);
    }
}

} // namespace
} // namespace Tovel
