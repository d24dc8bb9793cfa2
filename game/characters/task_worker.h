#pragma once

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/characters/ai_character_movement.h"
#include "game/characters/behavior_tree/node.h"
#include "game/characters/character.h"
#include "game/world/task_behaviour.h"

#include <cstdint>

namespace Tovel {

// A worker character that works one task spot: it walks to the spot while the spot is ready
// (or it is working it) and stands there while the spot counts its work. The player comes
// first: while the player is at the spot, or someone else works it, the worker steps out of the
// spot's zone (whose queue would keep the spot for it) and waits. While the spot cools down it
// strolls around `m_home`, pausing between walks. Its tree starts once the saved data are
// ready, after the character's own set-up.
class TaskWorker : public BehaviorTree::Tree {
public:
    enum class WorkerState : std::int32_t { Idle = 0, Working = 1, Waiting = 2, Strolling = 3 };

    Engine::Handle<Character> m_character;
    Engine::Handle<AICharacterMovement> m_movement;
    Engine::Handle<TaskBehaviour> m_task;
    // The centre of its strolls.
    Engine::Handle<Engine::GameObject> m_home;
    float m_strollRadius = 3.0f;
    // Min and max seconds of the pause between strolls.
    float m_minPause = 1.5f;
    float m_maxPause = 4.0f;

    WorkerState state() const { return static_cast<WorkerState>(GetState()); }
    // The character is a task worker, which steps aside when the player comes.
    static bool YieldsToPlayer(const Character* character);

    void Awake() override;

protected:
    std::unique_ptr<BehaviorTree::Node> SetupTree() override;
};

} // namespace Tovel
