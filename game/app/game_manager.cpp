#include "game/app/game_manager.h"

#include "engine/core/engine.h"
#include "game/app/application_manager.h"
#include "game/characters/character.h"
#include "game/prefabs/level_prefab.h"
#include "game/world/level.h"

namespace Tovel {

Character* GameManager::player() {
    GameManager* instance = Instance();
    return instance != nullptr ? instance->m_player.Get() : nullptr;
}

void GameManager::SetPlayer(Character* player) {
    m_player = player;
}

void GameManager::ResetClassState() {
    levelLoaded = false;
    onLevelLoaded.Clear();
}

void GameManager::OnDestroy() {
    if (IsInstance()) {
        levelLoaded = false;
    }
}

void GameManager::RemoveCurrentLevel() {
    if (Level* level = m_currentLevel.Get()) {
        Engine::Destroy(level->GetGameObject());
    }
    m_currentLevel.Reset();
    levelLoaded = false;
}

void GameManager::LoadLevelWithIndex(std::int32_t levelIndex, std::function<void()> onComplete) {
    StartCoroutine(LoadLevelRoutine(levelIndex, std::move(onComplete)));
}

Engine::Routine GameManager::LoadLevelRoutine(std::int32_t levelIndex,
                                              std::function<void()> onComplete) {
    RemoveCurrentLevel();
    co_await Engine::NextFrame{};
    m_currentLevelIndex = levelIndex;
    const auto& levels = ApplicationManager::assets().levels();
    if (const std::optional<std::size_t> index = WrapWorldIndex(levelIndex, levels.size())) {
        Engine::GameObject& root =
            GetEngine().Instantiate(Prefabs::LevelTemplate(*levels[*index], m_contentDirectory));
        m_currentLevel = root.GetComponent<Level>();
    }
    co_await Engine::NextFrame{};
    levelLoaded = true;
    if (onComplete) {
        onComplete();
    }
    onLevelLoaded.Raise();
}

} // namespace Tovel
