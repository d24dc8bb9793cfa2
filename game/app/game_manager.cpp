/*
 * Loads the level of the world the player is in, swaps it on travel and keeps the game state, the
 * theme's audio source and the tutorial. Start waits for the configuration, then Init picks a
 * world through the virtual SetTargetLevelAndLoadLevel, and LoadLevelRoutine does the work over
 * several frames. Travel runs GoToWorld, a fade to black, OnTravelBlack, the same routine and then
 * OnTravelLoaded, which reveals the new world. Other code follows along through static events and
 * the static levelLoaded flag.
 */
#include "game/app/game_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/app/application_manager.h"
#include "game/app/fade_manager.h"
#include "game/app/tutorial_manager.h"
#include "game/characters/character.h"
#include "game/data/game_assets_loader.h"
#include "game/prefabs/level_prefab.h"
#include "game/world/world_offline_earning_manager.h"

#include <string>
#include <utility>

namespace Tovel {

namespace {

// A world that exists and loaded well.
bool IsLevelIndex(std::int32_t index) {
    return ApplicationManager::assets().GetLevel(index) != nullptr;
}

} // namespace

GameManager::GameManager(LevelTemplateSource levelTemplates)
    : m_levelTemplates(std::move(levelTemplates)) {
    // An empty source is replaced here because LoadLevelRoutine calls m_levelTemplates without a
    // check, and calling an empty std::function throws. The content directory is looked up once
    // and kept in the lambda.
    if (!m_levelTemplates) {
        m_levelTemplates = [content = DefaultContentDirectory()](const LevelAsset& level) {
            return Prefabs::LevelTemplate(level, content);
        };
    }
}

const Engine::CallRegistry<GameManager>& GameManager::GetCallRegistry() {
    static const Engine::CallRegistry<GameManager> registry =
        Engine::CallRegistry<GameManager>()
            .Register("InitTutorial", &GameManager::InitTutorial)
            .Register("PlayGameTheme", &GameManager::PlayGameTheme);
    return registry;
}

// The base class settles first which object is the instance. A manager that is not the instance
// stops there, so the authored functions do not run for it.
void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    if (!IsInstance()) {
        return;
    }
    Engine::CallReflectionFunctions(*this, awakeFunctions);
}

void GameManager::Start() {
    // The callback may run after this object is gone, so it holds a handle and looks the manager
    // up again instead of capturing a bare pointer.
    GameConfig::RegisterOnInitializedCallback([self = Engine::Handle<GameManager>(this)] {
        if (GameManager* manager = self.Get()) {
            manager->Init();
        }
    });
}

void GameManager::Init() {
    if (!ApplicationManager::isInitialized()) {
        return;
    }
    // A virtual call: in a VokGameManager it picks the saved world, in the base class world 0.
    SetTargetLevelAndLoadLevel();
    FadeManager::FadeOut(ApplicationManager::config().ui.fadeTransitionDelay, nullptr, true);
}

void GameManager::SetTargetLevelAndLoadLevel() {
    LoadLevelWithIndex(0, nullptr);
}

// When a running load is replaced, its onComplete does not run; the newer load brings its own.
void GameManager::LoadLevelWithIndex(std::int32_t levelIndex, Callback onComplete) {
    // Two loads at once would leave two levels in the world: the newer request wins.
    StopRoutine(m_loadRoutine);
    m_loadRoutine = StartRoutine(LoadLevelRoutine(levelIndex, std::move(onComplete)));
}

Engine::Routine GameManager::LoadLevelRoutine(std::int32_t levelIndex, Callback onComplete) {
    RemoveCurrentLevel();
    co_await Engine::NextFrame{};

    // Keeps the index as asked for, before it is wrapped below, so it can differ from the position
    // in the registry.
    m_currentLevelIndex = levelIndex;
    const auto& levels = ApplicationManager::assets().levels();
    if (levels.empty()) {
        Engine::Log::Error("GameManager - the registry has no level to load");
    } else {
        const auto count = static_cast<std::int64_t>(levels.size());
        // Wraps the index into the registry, negatives included. With 3 levels, 5 gives 2, and -1
        // gives -1, then 2, then 2. The signed 64-bit count matters: an unsigned one would turn -1
        // into a huge number before the remainder is taken.
        const auto index = static_cast<std::size_t>(((levelIndex % count) + count) % count);
        if (levels[index]->usable) {
            m_currentLevel = &GetEngine().Instantiate(m_levelTemplates(*levels[index]));
        } else {
            Engine::Log::Error("GameManager - world " + std::to_string(index) +
                               " did not load from the content and cannot be played");
        }
    }
    co_await Engine::NextFrame{};

    // The steps from here on run even if no level could be instantiated. Completions and listeners
    // are still told, which lets a travel fade end, while level() stays null.
    PlayGameTheme();
    Engine::Log::Info("GameManager - world " + std::to_string(levelIndex) + " loaded");
    m_inLoading = false;
    // Set before the completion and the event, so both find the flag true. On travel this order
    // also puts onWorldChange ahead of onLevelLoaded.
    levelLoaded = true;
    if (onComplete) {
        onComplete();
    }
    onLevelLoaded.Raise();
}

void GameManager::RemoveCurrentLevel() {
    if (Engine::GameObject* current = m_currentLevel.Get()) {
        Engine::Destroy(*current);
    }
    m_currentLevel.Reset();
    levelLoaded = false;
}

void GameManager::GoToWorld(std::int32_t worldIndex, bool /*useHelicopterPoint*/) {
    // A bad index falls back to the first usable world. With none usable the target is 0, and the
    // load routine then logs the error.
    const std::int32_t target = IsLevelIndex(worldIndex)
                                    ? worldIndex
                                    : ApplicationManager::assets().FirstUsableLevel().value_or(0);
    FadeManager::FadeIn(
        0.0f,
        [self = Engine::Handle<GameManager>(this), target] {
            if (GameManager* manager = self.Get()) {
                manager->OnTravelBlack(target);
            }
        },
        true);
}

// Runs once the screen is black. Freeing the sounds makes the theme's source id stale, so it is
// set to 0, and the player's collider stays off until OnTravelLoaded.
void GameManager::OnTravelBlack(std::int32_t target) {
    Sounds::Player().FreeAllSounds();
    m_gameThemeAudioSource = 0;
    SetPlayerColliderEnabled(false);
    hideAllPooledElements.Raise();
    GameDatas& datas = ApplicationManager::datas();
    // Both calls need the index of the world being left, so they come before SetCurrentWorldIndex
    // overwrites it.
    WorldOfflineEarningManager::OnQuitWorld(datas.currentWorldIndex());
    onQuitWorld.Raise(datas.currentWorldIndex());
    datas.SetCurrentWorldIndex(target);
    LoadLevelWithIndex(target, [this] { OnTravelLoaded(); });
}

void GameManager::OnTravelLoaded() {
    SetPlayerColliderEnabled(true);
    onWorldChange.Raise();
    FadeManager::FadeOut(0.0f, nullptr, true);
}

void GameManager::SetPlayerColliderEnabled(bool enabled) {
    if (Character* character = m_player.Get()) {
        if (auto* collider = character->GetComponent<Engine::Collider>()) {
            collider->SetEnabled(enabled);
        }
    }
}

void GameManager::SetGameState(GameState state) {
    if (state == m_gameState) {
        return;
    }
    // Exit listeners still read the old value from gameState(); enter listeners already read the
    // new one.
    OnStateExit.Raise(m_gameState);
    m_gameState = state;
    OnStateEnter.Raise(state);
}

// Stops the fades on the theme's source, so one begun by FadeOutGameTheme does not carry on into
// the new level. After travel the id is 0 and this does nothing until a source is set again.
void GameManager::PlayGameTheme() {
    if (m_gameThemeAudioSource != 0) {
        Sounds::Player().StopAudioSourceFades(m_gameThemeAudioSource);
    }
}

void GameManager::FadeOutGameTheme(Callback callback) {
    if (m_gameThemeAudioSource == 0) {
        // No theme playing (it is forgotten on travel): nothing to fade.
        if (callback) {
            callback();
        }
        return;
    }
    ISoundPlayer& sounds = Sounds::Player();
    // An earlier fade is stopped first, so two fades do not drive the same volume.
    sounds.StopAudioSourceFades(m_gameThemeAudioSource);
    // The sound takes 80% of the screen's fade time: with a transition of 0.5 s the theme is
    // silent after 0.4 s.
    sounds.FadeAudioSource(m_gameThemeAudioSource, 0.0f,
                           0.8f * ApplicationManager::config().ui.fadeTransitionDuration,
                           Engine::Ease::InOutSine, std::move(callback));
}

void GameManager::InitTutorial() {
    if (!ApplicationManager::isInitialized()) {
        return;
    }
    GameDatas& datas = ApplicationManager::datas();
    // With the tutorial switched off it is stored as completed, so code that asks the game data
    // does not wait for it.
    if (!ApplicationManager::config().game.useTutorial) {
        datas.SetHaveCompleteTutorial(true);
        return;
    }
    if (datas.haveCompleteTutorial()) {
        return;
    }
    const Engine::Template tutorial =
        TutorialManager::TemplateNamed(ApplicationManager::assets().tutorialManagerTemplate);
    Engine::GameObject& root = GetEngine().Instantiate(tutorial, m_currentLevel.Get());
    m_tutorialManager = root.GetComponent<TutorialManager>();
}

TutorialManager* GameManager::tutorialManager() const {
    return m_tutorialManager.Get();
}

void GameManager::SetPlayer(Character* player) {
    m_player = player;
}

Character* GameManager::player() {
    const GameManager* manager = Instance();
    return manager != nullptr ? manager->m_player.Get() : nullptr;
}

// These members are static and outlive a manager, so listeners of an earlier one would otherwise
// still be called by the next.
void GameManager::ResetClassState() {
    levelLoaded = false;
    onLevelLoaded.Clear();
    hideAllPooledElements.Clear();
    onWorldChange.Clear();
    OnStateEnter.Clear();
    OnStateExit.Clear();
    onQuitWorld.Clear();
}

// ---- VokGameManager ----

VokGameManager* VokGameManager::Instance() {
    // The cast gives null both when there is no manager and when the manager is of another type.
    return dynamic_cast<VokGameManager*>(GameManager::Instance());
}

void VokGameManager::SetTargetLevelAndLoadLevel() {
    // m_inLoading is cleared near the end of LoadLevelRoutine. An empty registry returns before
    // the flag is set.
    if (m_inLoading || ApplicationManager::assets().levels().empty()) {
        return;
    }
    m_inLoading = true;
    GameDatas& datas = ApplicationManager::datas();
    const std::int32_t saved = datas.currentWorldIndex();
    if (IsLevelIndex(saved)) {
        LoadLevelWithIndex(saved, nullptr);
        return;
    }
    // Every world keeps its index and its saved plants; the player goes where play is possible.
    const std::int32_t target = ApplicationManager::assets().FirstUsableLevel().value_or(0);
    // The warning is for a saved world that exists but is unusable. If world 2 of 3 is broken and
    // world 0 is usable, it is logged and 0 is played; a saved -1 or 7 falls back without it.
    if (saved >= 0 &&
        static_cast<std::size_t>(saved) < ApplicationManager::assets().levels().size()) {
        Engine::Log::Warning("GameManager - saved world " + std::to_string(saved) +
                             " did not load from the content; playing world " +
                             std::to_string(target));
    }
    // Stored before loading, so the saved index matches the world played and a later travel
    // settles the right one.
    datas.SetCurrentWorldIndex(target);
    LoadLevelWithIndex(target, nullptr);
}

} // namespace Tovel
