/*
 * Runs the game managers through real engine frames against made-up worlds and checks which level
 * ends up in the scene, what is stored in the player data and in which order events are raised. A
 * test boots the application manager first, then creates a manager, then steps frames until the
 * load has finished. Saved values are set between boot and creation, so that they are in place
 * before the manager can use them. The events and the levelLoaded flag are static members of
 * GameManager, so the managers of one test share them.
 */
#include "engine/physics/collider.h"
#include "game/app/application_manager.h"
#include "game/app/fade_manager.h"
#include "game/app/game_manager.h"
#include "game/app/tutorial_manager.h"
#include "game/audio/sound_player.h"
#include "game/characters/character.h"
#include "tests/support/game_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tovel {
namespace {

using Testing::EventRecorder;
using Testing::GameFixture;

// Levels whose template is an empty root named after the world, so tests see which one is in.
Engine::Template NamedLevel(const LevelAsset& level) {
    // The builder adds nothing under the root: the name alone tells the tests which level was
    // instantiated.
    return Engine::Template(level.name, [](Engine::GameObject&) {});
}

class GameManagerTest : public GameFixture {
protected:
    // A started application manager with `levelCount` worlds named "World 0", "World 1", ...
    // Worlds listed in `unusable` are kept in their place as content that did not load.
    void BootWithLevels(std::size_t levelCount,
                        const std::function<void(GameConfig&)>& configure = {},
                        const std::vector<std::size_t>& unusable = {}) {
        // The assets are complete before the application manager takes ownership of them; the
        // tests do not add levels later.
        auto assets = std::make_unique<GameAssets>();
        for (std::size_t i = 0; i < levelCount; ++i) {
            auto level = std::make_unique<LevelAsset>();
            level->name = "World " + std::to_string(i);
            // With `unusable` = {0} and three levels, World 0 gets false and Worlds 1 and 2 get
            // true. The default empty list leaves each level usable.
            level->usable = std::find(unusable.begin(), unusable.end(), i) == unusable.end();
            // Unusable levels are added as well, so that the number in a level's name stays equal
            // to its index.
            assets->AddLevel(std::move(level));
        }
        CreateApplicationManager(configure, {}, std::move(assets));
        Boot();
    }
    // Returns a manager whose awake functions have already run: they run inside the second
    // SetActive call, without a Step. The type parameter picks the base manager or the default
    // VokGameManager.
    template <typename T = VokGameManager>
    T& CreateGameManager(std::vector<std::string> awakeFunctions = {}) {
        Engine::GameObject& object = GetEngine().CreateGameObject("GameManager");
        // The object is inactive while the component is added, because otherwise the manager would
        // wake before awakeFunctions is filled in.
        object.SetActive(false);
        T& manager = object.AddComponent<T>(&NamedLevel);
        manager.awakeFunctions = std::move(awakeFunctions);
        object.SetActive(true);
        return manager;
    }
    // Level roots in the scene.
    std::vector<std::string> LevelsInScene() {
        std::vector<std::string> names;
        for (Engine::GameObject* root : GetEngine().GetActiveScene().GetRootGameObjects()) {
            // The manager and the player are roots too, so only names with the prefix the fixture
            // gives its worlds are collected.
            if (root->GetName().starts_with("World ")) {
                names.push_back(root->GetName());
            }
        }
        return names;
    }
    // The cast is unchecked: it relies on the fixture having installed a SilentSoundPlayer as the
    // current player.
    SilentSoundPlayer& Sound() { return static_cast<SilentSoundPlayer&>(Sounds::Player()); }
};

// One start: how many worlds exist, which index the save holds, and which index must be loaded and
// stored in the end.
struct WorldChoice {
    std::size_t levels;
    std::int32_t saved;
    std::int32_t loaded;
};

class GameManagerWorldChoice : public GameManagerTest,
                               public ::testing::WithParamInterface<WorldChoice> {};

TEST_P(GameManagerWorldChoice, StartsInTheSavedWorldWhenTheRegistryHasIt) {
    const WorldChoice c = GetParam();
    BootWithLevels(c.levels);
    ApplicationManager::datas().SetCurrentWorldIndex(c.saved);
    // Connected before the manager exists, so the count of one covers its whole life.
    EventRecorder<> loaded(GameManager::onLevelLoaded);

    VokGameManager& manager = CreateGameManager();
    Step(3);

    ASSERT_NE(manager.level(), nullptr);
    EXPECT_EQ(manager.level()->GetName(), "World " + std::to_string(c.loaded));
    EXPECT_EQ(manager.currentLevelIndex(), c.loaded);
    // The index that was really used is written back. For {2, 2, 0} the saved 2 lies outside 0..1,
    // so world 0 is loaded and 2 is replaced by 0.
    EXPECT_EQ(ApplicationManager::datas().currentWorldIndex(), c.loaded);
    EXPECT_TRUE(GameManager::levelLoaded);
    EXPECT_EQ(loaded.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Saves, GameManagerWorldChoice,
                         ::testing::Values(WorldChoice{3, 0, 0}, // a fresh save
                                           WorldChoice{3, 2, 2},
                                           // the saved world is gone: the first, and stored
                                           WorldChoice{2, 2, 0},
                                           WorldChoice{3, -1, 0})); // a damaged index

// World 0 did not load from the content: the others keep their indices, and a player saved in
// world 0 plays the first world that loaded.
class GameManagerUnusableWorld : public GameManagerTest,
                                 public ::testing::WithParamInterface<WorldChoice> {};

TEST_P(GameManagerUnusableWorld, KeepsTheIndicesOfTheOtherWorlds) {
    const WorldChoice c = GetParam();
    BootWithLevels(c.levels, {}, {0});
    ApplicationManager::datas().SetCurrentWorldIndex(c.saved);
    VokGameManager& manager = CreateGameManager();
    Step(3);
    ASSERT_NE(manager.level(), nullptr);
    EXPECT_EQ(manager.level()->GetName(), "World " + std::to_string(c.loaded));
    EXPECT_EQ(ApplicationManager::datas().currentWorldIndex(), c.loaded);
    // The warning is expected only in the case {3, 0, 1}; a save that points at a usable world
    // must not log it.
    EXPECT_EQ(GetLog().Contains("saved world 0 did not load", Engine::LogLevel::Warning),
              c.saved == 0);

    // World 0 is a valid index but has no usable content, so travel also ends in world 1. In the
    // case {3, 2, 2} this is a real change of world, in the others world 1 is already the current
    // one.
    manager.GoToWorld(0, false);
    Step(2);
    EXPECT_EQ(ApplicationManager::datas().currentWorldIndex(), 1) << "travel skips it too";
}

INSTANTIATE_TEST_SUITE_P(Saves, GameManagerUnusableWorld,
                         ::testing::Values(WorldChoice{3, 2, 2}, WorldChoice{3, 1, 1},
                                           WorldChoice{3, 0, 1}));

TEST_F(GameManagerTest, LoadTakesThreeFramesAndRaisesOnLevelLoadedAfterTheCompletion) {
    BootWithLevels(3);
    // The base manager is used here because its LoadLevelWithIndex takes any index and a
    // completion, without the saved world playing a part.
    GameManager& manager = CreateGameManager<GameManager>();
    Step(3);
    ASSERT_EQ(LevelsInScene(), std::vector<std::string>{"World 0"});

    std::vector<std::string> order;
    // Connected after the first load, so only the second one is recorded. Each entry also notes
    // levelLoaded, which shows that the flag is set before either callback runs.
    Engine::Connection loaded = GameManager::onLevelLoaded.Connect([&] {
        order.push_back(std::string("onLevelLoaded ") + (GameManager::levelLoaded ? "1" : "0"));
    });
    // The index wraps around the level count: 4 % 3 = 1. The manager still reports the 4 it was
    // asked for, not the wrapped value.
    manager.LoadLevelWithIndex(4, [&] {
        order.push_back(std::string("completion ") + (GameManager::levelLoaded ? "1" : "0"));
    });
    EXPECT_FALSE(GameManager::levelLoaded) << "the old level is removed at once";
    EXPECT_EQ(manager.level(), nullptr);

    Step(1);
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"World 1"})
        << "index 4 of three levels is world 1; the old level is gone";
    EXPECT_TRUE(order.empty()) << "the new level's components get a frame first";
    EXPECT_EQ(manager.currentLevelIndex(), 4);

    Step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"completion 1", "onLevelLoaded 1"}));
}

TEST_F(GameManagerTest, ALoadAskedForDuringAnotherReplacesItAndLeavesOneLevel) {
    BootWithLevels(3);
    GameManager& manager = CreateGameManager<GameManager>();
    Step(2); // the first load has instantiated world 0 and waits its last frame
    int firstCompletions = 0;
    // Asked for while the first load is still waiting, and itself replaced one frame later. Its
    // completion must then be dropped, not called late.
    manager.LoadLevelWithIndex(1, [&] { ++firstCompletions; });
    Step(1);
    manager.LoadLevelWithIndex(2, nullptr);
    Step(3);
    // Comparing the whole list also shows that the levels of the two replaced loads were removed.
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"World 2"});
    EXPECT_EQ(firstCompletions, 0);
}

TEST_F(GameManagerTest, VokManagerIgnoresASecondRequestWhileItsLoadRuns) {
    BootWithLevels(3);
    ApplicationManager::datas().SetCurrentWorldIndex(1);
    VokGameManager& manager = CreateGameManager();
    EventRecorder<> loaded(GameManager::onLevelLoaded);
    // No frame has passed since the manager was created, so this request and the manager's own
    // start-up load overlap. One event and one level show that a single load ran.
    manager.SetTargetLevelAndLoadLevel();
    Step(3);
    EXPECT_EQ(loaded.Count(), 1u);
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"World 1"});
    EXPECT_EQ(VokGameManager::Instance(), &manager);
}

TEST_F(GameManagerTest, WithoutLevelsTheBaseManagerStillAnnouncesTheLoadAndVokDoesNothing) {
    BootWithLevels(0);
    {
        EventRecorder<> loaded(GameManager::onLevelLoaded);
        GameManager& manager = CreateGameManager<GameManager>();
        Step(3);
        EXPECT_TRUE(GetLog().Contains("no level", Engine::LogLevel::Error));
        EXPECT_EQ(manager.level(), nullptr);
        EXPECT_EQ(loaded.Count(), 1u) << "the loading screen must not wait for ever";
        // The base manager has to be gone before the second half, since a manager created beside a
        // living one destroys itself. The Step lets the destruction take place.
        Engine::Destroy(manager.GetGameObject());
        Step(1);
    }
    // The flag is static and outlives the first manager, so it is cleared here; the last check
    // then speaks for VokGameManager alone.
    GameManager::levelLoaded = false;
    EventRecorder<> loaded(GameManager::onLevelLoaded);
    CreateGameManager();
    Step(3);
    EXPECT_EQ(loaded.Count(), 0u);
    EXPECT_FALSE(GameManager::levelLoaded);
}

TEST_F(GameManagerTest, GoToWorldTravelsBehindTheFadeAndAnInvalidIndexGoesToWorldZero) {
    BootWithLevels(3);
    ApplicationManager::datas().SetCurrentWorldIndex(1);
    VokGameManager& manager = CreateGameManager();
    Engine::GameObject& player = GetEngine().CreateGameObject("Player");
    Engine::SphereCollider& collider = player.AddComponent<Engine::SphereCollider>();
    manager.SetPlayer(&player.AddComponent<Character>());
    // A non-zero source stands for a playing theme; the travel must set it back to 0, which means
    // no source.
    manager.SetGameThemeAudioSource(7);
    Step(3);

    EventRecorder<> hide(GameManager::hideAllPooledElements);
    EventRecorder<std::int32_t> quit(GameManager::onQuitWorld);
    EventRecorder<> worldChange(GameManager::onWorldChange);
    std::vector<bool> colliderWhenLoaded;
    Engine::Connection loaded = GameManager::onLevelLoaded.Connect(
        [&] { colliderWhenLoaded.push_back(collider.IsEnabled()); });
    // Cleared after the first load, so the check for dirty further down proves that the travel
    // itself marks the data.
    ApplicationManager::datas().SetDirty(false);

    manager.GoToWorld(-1, true);
    // No fade manager in this scene: the screen is "black" at once.
    EXPECT_EQ(Sound().FreeAllCount(), 1);
    EXPECT_EQ(manager.gameThemeAudioSource(), 0u);
    EXPECT_FALSE(collider.IsEnabled());
    EXPECT_EQ(hide.Count(), 1u);
    ASSERT_EQ(quit.Count(), 1u);
    // The event carries the old index 1 although the stored index is already 0 when GoToWorld
    // returns, so listeners learn which world was left.
    EXPECT_EQ(std::get<0>(quit.Last()), 1) << "the world being left";
    EXPECT_EQ(ApplicationManager::datas().currentWorldIndex(), 0);
    EXPECT_TRUE(ApplicationManager::datas().dirty());
    // Leaving and arriving are separate: onWorldChange is held back until the new level is in.
    EXPECT_EQ(worldChange.Count(), 0u);

    Step(2);
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"World 0"});
    EXPECT_TRUE(collider.IsEnabled());
    EXPECT_EQ(worldChange.Count(), 1u);
    // The single entry is true because the completion switches the collider back on before
    // onLevelLoaded is raised. Listeners can count on a player that collides again.
    EXPECT_EQ(colliderWhenLoaded, std::vector<bool>{true}) << "the travel's completion runs first";

    manager.GoToWorld(2, false);
    Step(2);
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"World 2"});
    EXPECT_EQ(ApplicationManager::datas().currentWorldIndex(), 2);
}

TEST_F(GameManagerTest, GameStateRaisesExitThenEnterOnlyOnAChange) {
    BootWithLevels(1);
    GameManager& manager = CreateGameManager<GameManager>();
    std::vector<std::string> calls;
    Engine::Connection exit = GameManager::OnStateExit.Connect(
        [&](GameState s) { calls.push_back("exit " + std::to_string(static_cast<int>(s))); });
    Engine::Connection enter = GameManager::OnStateEnter.Connect(
        [&](GameState s) { calls.push_back("enter " + std::to_string(static_cast<int>(s))); });
    EXPECT_EQ(manager.gameState(), GameState::InMenu);
    manager.SetGameState(GameState::InGame);
    manager.SetGameState(GameState::InGame);
    // The numbers are the enum values: 0 is InMenu, the starting state, and 2 is InGame. The
    // repeated request adds no second pair.
    EXPECT_EQ(calls, (std::vector<std::string>{"exit 0", "enter 2"}));
    EXPECT_EQ(manager.gameState(), GameState::InGame);
}

TEST_F(GameManagerTest, TutorialStartsUnderTheLevelForANewPlayerOnly) {
    BootWithLevels(1);
    ApplicationManager::datas().SetHaveCompleteTutorial(false);
    GameManager& manager = CreateGameManager<GameManager>();
    // The level has to be in first, because the tutorial object is parented to it.
    Step(3);
    manager.InitTutorial();
    ASSERT_NE(manager.tutorialManager(), nullptr);
    EXPECT_EQ(manager.tutorialManager()->GetGameObject().GetParent(), manager.level());

    // Without this the first tutorial would still be there, and the null check below could not
    // show that a finished tutorial creates no new one.
    Engine::Destroy(manager.tutorialManager()->GetGameObject());
    Step(1);
    ApplicationManager::datas().SetHaveCompleteTutorial(true);
    manager.InitTutorial();
    EXPECT_EQ(manager.tutorialManager(), nullptr);
}

TEST_F(GameManagerTest, AwakeFunctionsRunByNameAndTutorialOffMarksItDone) {
    BootWithLevels(1, [](GameConfig& c) { c.game.useTutorial = false; });
    ApplicationManager::datas().SetHaveCompleteTutorial(false);
    ApplicationManager::datas().SetDirty(false);
    // The unknown name comes first on purpose: InitTutorial still has to run after it. No Step
    // follows, so the checks also show that these functions run during creation.
    GameManager& manager = CreateGameManager<GameManager>({"NoSuchOperation", "InitTutorial"});
    EXPECT_TRUE(ApplicationManager::datas().haveCompleteTutorial());
    EXPECT_TRUE(ApplicationManager::datas().dirty());
    EXPECT_EQ(manager.tutorialManager(), nullptr);
}

TEST_F(GameManagerTest, ThemeFadesToSilenceAndPlayingStopsTheFade) {
    BootWithLevels(1);
    GameManager& manager = CreateGameManager<GameManager>();
    bool faded = false;
    // With no source there is nothing to fade, yet the completion must still be called, or a
    // caller waiting for silence would hang.
    manager.FadeOutGameTheme([&] { faded = true; });
    EXPECT_TRUE(faded) << "no theme source: nothing to wait for";
    EXPECT_TRUE(Sound().Fades().empty());

    manager.SetGameThemeAudioSource(3);
    faded = false;
    manager.FadeOutGameTheme([&] { faded = true; });
    ASSERT_EQ(Sound().Fades().size(), 1u);
    const SilentSoundPlayer::Fade& fade = Sound().Fades().front();
    EXPECT_EQ(fade.source, 3u);
    EXPECT_FLOAT_EQ(fade.toVolume, 0.0f);
    // The theme is silent before the screen transition ends: with a transition of 0.5 seconds the
    // fade takes 0.4.
    EXPECT_FLOAT_EQ(fade.duration, 0.8f * ApplicationManager::config().ui.fadeTransitionDuration);
    EXPECT_EQ(fade.ease, Engine::Ease::InOutSine);
    EXPECT_TRUE(faded);
    manager.PlayGameTheme();
    // Source 3 is stopped twice in total over the fade request and PlayGameTheme. Without a stop,
    // a running fade would pull the restarted theme down to silence.
    EXPECT_EQ(Sound().StoppedFades(), (std::vector<AudioSourceId>{3, 3}));
}

TEST_F(GameManagerTest, ASecondManagerDestroysItself) {
    BootWithLevels(1);
    GameManager& first = CreateGameManager();
    // A handle is kept rather than a reference, since the object goes away and the handle then
    // tests as false.
    Engine::Handle<GameManager> second(CreateGameManager());
    Step(3);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance(), &first);
    // One level means that the second manager loaded nothing before it went.
    EXPECT_EQ(LevelsInScene().size(), 1u);
}

} // namespace
} // namespace Tovel
