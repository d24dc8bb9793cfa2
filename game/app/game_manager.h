#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/data/singleton.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace Tovel {

class Character;
class Level;

// The main scene's owner of the current world: instantiates the level of a world index from the
// registry, announces it with onLevelLoaded and gives access to the player and the level.
class GameManager : public Singleton<GameManager> {
public:
    static inline bool levelLoaded = false;
    static inline Engine::Event<> onLevelLoaded;

    // The player character of the scene, or null.
    static Character* player();
    // The instantiated level of the current world, or null.
    Level* level() const { return m_currentLevel.Get(); }
    std::int32_t currentLevelIndex() const { return m_currentLevelIndex; }

    void SetPlayer(Character* player);
    // Where level layouts are read from.
    void SetContentDirectory(std::filesystem::path directory) {
        m_contentDirectory = std::move(directory);
    }

    // Replaces the current level by the world at that index (modulo the number of levels) over
    // three frames, then calls onComplete and raises onLevelLoaded.
    void LoadLevelWithIndex(std::int32_t levelIndex, std::function<void()> onComplete = {});
    void RemoveCurrentLevel();

    void OnDestroy() override;

    // For test fixtures: no level loaded, no listeners.
    static void ResetClassState();

private:
    Engine::Routine LoadLevelRoutine(std::int32_t levelIndex, std::function<void()> onComplete);

    Engine::Handle<Level> m_currentLevel;
    std::int32_t m_currentLevelIndex = 0;
    Engine::Handle<Character> m_player;
    std::filesystem::path m_contentDirectory;
};

} // namespace Tovel
