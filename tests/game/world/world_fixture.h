#pragma once

#include "engine/input/input_system.h"
#include "game/app/game_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_movement.h"
#include "game/characters/input_manager.h"
#include "game/characters/joystick.h"
#include "game/characters/joystick_settings.h"
#include "game/data/game_assets_loader.h"
#include "game/prefabs/player_prefab.h"
#include "game/world/level.h"
#include "game/world/plant.h"
#include "game/world/water_source.h"
#include "tests/support/game_fixture.h"

#include <functional>

namespace Tovel::Testing {

// A booted game with the main scene's pieces: the game manager reading the repository's
// content, the player, and the input manager with a fixed joystick that scripted directions
// steer.
class WorldFixture : public GameFixture {
protected:
    WorldFixture() {
        GameManager::ResetClassState();
        JoystickSettings::Reset();
    }
    ~WorldFixture() override {
        GameManager::ResetClassState();
        JoystickSettings::Reset();
    }

    // Without a registry of its own, the game gets the repository's content.
    void StartGame(const std::function<void(GameConfig&)>& configure = {},
                   std::unique_ptr<GameAssets> assets = nullptr) {
        CreateApplicationManager(
            [&](GameConfig& config) {
                config.game.canBonusBloom = true;
                config.game.timeToRefillWater = 2.0f;
                config.game.maxPlayerSpeed = 5.0f;
                if (configure) {
                    configure(config);
                }
            },
            {}, std::move(assets));
        Boot();
        Engine::GameObject& inputObject = GetEngine().CreateGameObject("Input");
        InputManager& input = inputObject.AddComponent<InputManager>();
        Engine::GameObject& stick = GetEngine().CreateGameObject("Joystick");
        input.SetJoysticks(&stick.AddComponent<FixedJoystick>(), nullptr);

        Engine::GameObject& managerObject = GetEngine().CreateGameObject("GameManager");
        m_manager = &managerObject.AddComponent<GameManager>();
        Engine::GameObject& playerObject = GetEngine().Instantiate(Prefabs::PlayerTemplate());
        m_manager->SetPlayer(playerObject.GetComponent<PlayerCharacter>());
        Step(1);
    }

    // Loads the world and waits for the player movement to be ready.
    void LoadWorld(int index = 0) {
        m_manager->LoadLevelWithIndex(index, {});
        Step(4);
    }

    GameManager& Manager() { return *m_manager; }
    Level& CurrentLevel() { return *Level::current(); }
    PlayerCharacter& Player() { return *dynamic_cast<PlayerCharacter*>(GameManager::player()); }
    PlayerCharacterMovement& Movement() {
        return *dynamic_cast<PlayerCharacterMovement*>(Player().characterMovement());
    }
    WaterSource& Source() { return *WaterSource::Current(); }
    std::vector<Plant*> Plants() {
        return CurrentLevel().GetGameObject().FindAllInChildren<Plant>();
    }
    std::uint64_t Soft() { return ApplicationManager::datas().GetCurrencyValue("Soft"); }

    void Steer(Engine::Vector2 direction) {
        Engine::InputSystem::Of(GetEngine()).FeedScriptedJoystick(direction);
    }
    void Release() { Engine::InputSystem::Of(GetEngine()).FeedScriptedJoystick(std::nullopt); }

    // Puts the player somewhere at once (the body follows at the next physics step).
    void PlacePlayer(Engine::Vector3 position) { Player().GetTransform().SetPosition(position); }

private:
    GameManager* m_manager = nullptr;
};

// Waters one plant at every physics step, as the jet would.
class Waterer : public Engine::Component {
public:
    Engine::Handle<Plant> plant;
    bool on = true;
    void FixedUpdate() override {
        if (Plant* target = plant.Get(); target != nullptr && on) {
            target->Watering();
        }
    }
};

} // namespace Tovel::Testing
