#pragma once

#include "engine/core/call_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "game/audio/sound_player.h"
#include "game/data/level_asset.h"
#include "game/data/singleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovel {

class Character;
class TutorialManager;

enum class GameState { InMenu = 0, InShop = 1, InGame = 2, InFinisher = 3, EndGame = 4 };

// The main scene's owner of the world the player is in: it instantiates the current world's
// level from its template, replaces it on travel, announces when a level is loaded and gives
// everyone the player character and the current level.
//
// A load takes three frames: the old level is removed (levelLoaded false), one frame later the
// new one is instantiated, one frame later the theme plays, levelLoaded turns true, the load's
// completion runs and then onLevelLoaded is raised.
class GameManager : public Singleton<GameManager> {
public:
    // How a world's level template is made; by default from the content folder's layouts.
    using LevelTemplateSource = std::function<Engine::Template(const LevelAsset&)>;
    using Callback = std::function<void()>;

    explicit GameManager(LevelTemplateSource levelTemplates = {});

    // ---- Authored set-up ----
    // Names of operations of the call registry run at creation.
    std::vector<std::string> awakeFunctions;
    // The scene's water source.
    Engine::Handle<Engine::Component> waterSource;
    // The player character (its Character component).
    void SetPlayer(Character* player);
    void SetGameThemeAudioSource(AudioSourceId source) { m_gameThemeAudioSource = source; }

    void Awake() override;
    void Start() override;

    // Picks the world to load at start and loads it.
    virtual void SetTargetLevelAndLoadLevel();
    // Starts the load routine for that world; `onComplete` (may be empty) runs just before
    // onLevelLoaded. A load asked for while one runs replaces it.
    void LoadLevelWithIndex(std::int32_t levelIndex, Callback onComplete);
    // Travel behind a fade to black; an index outside the registry's levels goes to world 0.
    // `useHelicopterPoint` is accepted and not used.
    void GoToWorld(std::int32_t worldIndex, bool useHelicopterPoint);
    void InitTutorial();
    void PlayGameTheme();
    void FadeOutGameTheme(Callback callback);
    void RemoveCurrentLevel();

    GameState gameState() const { return m_gameState; }
    // Raises OnStateExit(old) then OnStateEnter(new) when the state changes.
    void SetGameState(GameState state);
    // The root object of the current world's level; null while none is in.
    Engine::GameObject* level() const { return m_currentLevel.Get(); }
    std::int32_t currentLevelIndex() const { return m_currentLevelIndex; }
    TutorialManager* tutorialManager() const;
    AudioSourceId gameThemeAudioSource() const { return m_gameThemeAudioSource; }
    // The single instance's player character; null without one.
    static Character* player();

    static inline bool levelLoaded = false;
    static inline Engine::Event<> onLevelLoaded;
    static inline Engine::Event<> hideAllPooledElements;
    static inline Engine::Event<> onWorldChange;
    static inline Engine::Event<GameState> OnStateEnter;
    static inline Engine::Event<GameState> OnStateExit;
    // Raised on travel with the index of the world being left, for the world's offline
    // earnings to settle.
    static inline Engine::Event<std::int32_t> onQuitWorld;

    // The operations awakeFunctions may name.
    static const Engine::CallRegistry<GameManager>& GetCallRegistry();
    static void ResetClassState();

protected:
    bool m_inLoading = false;

private:
    void Init();
    Engine::Routine LoadLevelRoutine(std::int32_t levelIndex, Callback onComplete);
    void OnTravelBlack(std::int32_t target);
    void OnTravelLoaded();
    void SetPlayerColliderEnabled(bool enabled);

    LevelTemplateSource m_levelTemplates;
    GameState m_gameState = GameState::InMenu;
    Engine::Handle<Engine::GameObject> m_currentLevel;
    std::int32_t m_currentLevelIndex = 0;
    Engine::Handle<TutorialManager> m_tutorialManager;
    AudioSourceId m_gameThemeAudioSource = 0;
    Engine::Handle<Character> m_player;
    Engine::RoutineHandle m_loadRoutine;
};

// The game's manager: it starts in the saved world.
class VokGameManager final : public GameManager {
public:
    using GameManager::GameManager;

    // The single game manager when it is a VokGameManager.
    static VokGameManager* Instance();

    // The saved world when it is one of the registry's, else world 0 (stored); ignored while a
    // load it asked for runs or when the registry has no level.
    void SetTargetLevelAndLoadLevel() override;
};

} // namespace Tovel
