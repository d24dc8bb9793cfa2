#pragma once

#include "engine/canvas/canvas_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/inventory.h"
#include "game/prefabs/work_spot_prefab.h"
#include "game/prefabs/worker_prefab.h"
#include "game/prefabs/world_displays_prefab.h"
#include "game/world/stack_manager.h"
#include "game/world/task_behaviour.h"
#include "game/world/trade_behaviour.h"
#include "tests/game/world/world_fixture.h"

namespace Tovel::Testing {

// A free place of world 0 within the hose's reach, and another a few steps away from it.
inline constexpr Engine::Vector3 kSpotPlace{3.0f, 0.0f, -8.0f};
inline constexpr Engine::Vector3 kAwayPlace{-3.0f, 0.0f, -8.0f};

// World 0 without its own task spots and trading posts, so each test places the ones it needs.
class WorkSpotFixture : public WorldFixture {
protected:
    // With `displays`, the pools of the spots' indicators, panels and bubbles are in the scene.
    void StartWorld(const std::function<void(GameConfig&)>& configure = {}, bool displays = false) {
        StartGame(configure);
        if (displays) {
            Engine::CanvasSystem::Of(GetEngine()).SetScreenSize({1280, 720});
            Prefabs::BuildWorldDisplayPools(GetEngine().CreateGameObject("WorldDisplays"));
        }
        LoadWorld(0);
        for (const char* group : {"Tasks", "TradingPosts"}) {
            if (Engine::GameObject* spots = CurrentLevel().GetGameObject().FindChild(group)) {
                Engine::Destroy(*spots);
            }
        }
        Step(1);
    }

    TaskBehaviour& MakeTaskSpot(const LayoutTaskSpot& spot) {
        return *Build(spot, Prefabs::BuildTaskSpot).FindInChildren<TaskBehaviour>();
    }
    TradeBehaviour& MakeTradingPost(const LayoutTradingPost& post) {
        return *Build(post, Prefabs::BuildTradingPost).FindInChildren<TradeBehaviour>();
    }

    // A character that is not the player: a kinematic body with a capsule, its own inventory, a
    // movement that reports when it moves, and a carried stack.
    Character& MakeWorker(Engine::Vector3 position) {
        Engine::GameObject& worker =
            GetEngine().Instantiate(Engine::Template("Worker", [](Engine::GameObject& root) {
                root.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
                auto& capsule = root.AddComponent<Engine::CapsuleCollider>(
                    0.35f, 1.8f, Engine::CapsuleAxis::Y, Engine::Vector3{0.0f, 1.0f, 0.0f});
                Character& character = root.AddComponent<Character>();
                character.m_characterCollider = capsule;
                character.m_characterMovement = root.AddComponent<CharacterMovement>();
                character.m_characterInventory = root.AddComponent<Inventory>();
                character.m_stackManager = root.CreateChild("Stack").AddComponent<StackManager>();
            }));
        worker.GetTransform().SetPosition(position);
        return *worker.GetComponent<Character>();
    }

    // A worker of the layout's kinds on the task spot, in the current level.
    Engine::GameObject& MakeLayoutWorker(const LayoutWorker& layout, TaskBehaviour& task) {
        return GetEngine().Instantiate(Engine::Template("Worker",
                                                        [&](Engine::GameObject& root) {
                                                            Prefabs::BuildWorker(root, layout,
                                                                                 task);
                                                        }),
                                       &CurrentLevel().GetGameObject());
    }

    std::uint64_t Held(const std::string& currency) {
        return ApplicationManager::datas().GetCurrencyValue(currency);
    }

private:
    template <typename Spot, typename BuildFn>
    Engine::GameObject& Build(const Spot& spot, BuildFn build) {
        return GetEngine().Instantiate(
            Engine::Template("Spot",
                             [&spot, build](Engine::GameObject& root) { build(root, spot); }),
            &CurrentLevel().GetGameObject());
    }
};

} // namespace Tovel::Testing
