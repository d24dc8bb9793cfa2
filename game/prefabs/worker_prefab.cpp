/*
 * Populates a level with two kinds of figure, each tied to the TaskBehaviour of a task spot: a
 * full Character that works the spot, and a lighter stroller that watches it. BuildWorkers looks
 * up the spot by child index, creates the object and passes it to BuildWorker, which places it and
 * branches on the kind. The task spots must therefore be built first. Both kinds get their walking
 * agent and name tag from AddAgent.
 */
#include "game/prefabs/worker_prefab.h"

#include "engine/anim/animator_component.h"
#include "engine/core/log.h"
#include "engine/nav/walk_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/contact_shadow_component.h"
#include "game/characters/ai_character_movement.h"
#include "game/characters/character.h"
#include "game/characters/speech_bubble.h"
#include "game/characters/task_worker.h"
#include "game/characters/wander_ai.h"
#include "game/economy/inventory.h"
#include "game/prefabs/skin_prefab.h"
#include "game/world/stack_manager.h"
#include "game/world/task_behaviour.h"

#include <string>

namespace Tovel::Prefabs {

namespace {

// Sizes the capsule and also sets the height of the name tag, which ends up at 1.7 + 0.25 = 1.95.
constexpr float WorkerHeight = 1.7f;
constexpr float WorkerRadius = 0.35f;

// Idle and walking by `parameter`, the speed as a fraction of the top speed.
Engine::AnimatorController WalkController(const char* parameter) {
    using Engine::AnimatorConditionMode;
    Engine::AnimatorController controller;
    controller.parameters = {{parameter, Engine::AnimatorParameterType::Float}};
    // The first element spells out std::pair so that the list's type can be deduced; the second
    // converts to it. The transitions below refer to these states by name, so the strings must
    // agree.
    for (const auto& [name, length] : {std::pair{"Idle", 1.0f}, {"Walk", 0.6f}}) {
        Engine::AnimatorState state;
        state.name = name;
        state.length = length;
        controller.states.push_back(state);
    }
    // Both directions share the threshold 0.05: a value of 0.3 leads to Walk and 0.02 back to
    // Idle, while exactly 0.05 meets neither condition and keeps the current state.
    controller.transitions = {
        {"Idle", "Walk", {{parameter, AnimatorConditionMode::Greater, 0.05f}}, false, 1.0f},
        {"Walk", "Idle", {{parameter, AnimatorConditionMode::Less, 0.05f}}, false, 1.0f},
    };
    return controller;
}

// The agent, and the nickname over the head.
Engine::WalkAgent& AddAgent(Engine::GameObject& object) {
    Engine::WalkAgent& agent = object.AddComponent<Engine::WalkAgent>();
    agent.angularSpeed = 360.0f;
    // A plain child at a fixed height, not a bone of the skin, so the tag does not depend on which
    // outfit is worn or how it is animated.
    Engine::GameObject& head = object.CreateChild("Head");
    head.GetTransform().SetLocalPosition({0.0f, WorkerHeight + 0.25f, 0.0f});
    object.AddComponent<WorkerNameTag>().m_head = head;
    return agent;
}

// A character whose movement drives its agent, working its task spot.
void BuildTaskWorker(Engine::GameObject& root, TaskBehaviour& task) {
    root.SetLayer(CharacterLayer);
    root.AddComponent<Engine::ContactShadow>();
    // Kinematic, so that forces and gravity do not move the body and walking is left to the agent.
    root.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    auto& capsule = root.AddComponent<Engine::CapsuleCollider>(
        WorkerRadius, WorkerHeight, Engine::CapsuleAxis::Y,
        Engine::Vector3{0.0f, WorkerHeight * 0.5f + 0.05f, 0.0f});
    Engine::WalkAgent& agent = AddAgent(root);

    // The character is the hub that the sibling components are handed to. Its skin is stored as a
    // template and not built here, whereas BuildWanderer builds its figure at once.
    Character& character = root.AddComponent<Character>();
    // Dressed as the player can be, in the outfit that sets them apart from the gardener.
    character.m_defaultSkin = SkinTemplate("outfit_overalls");
    character.m_characterCollider = capsule;
    AICharacterMovement& movement = root.AddComponent<AICharacterMovement>();
    movement.m_navigationAgent = agent;
    character.m_characterMovement = movement;
    character.m_characterInventory = root.AddComponent<Inventory>();
    character.m_characterAnimation = root.AddComponent<CharacterAnimation>();
    // Carried goods ride behind the back: 0.45 is 0.1 more than the capsule's radius of 0.35.
    Engine::GameObject& stack = root.CreateChild("StackManager");
    stack.GetTransform().SetLocalPosition({0.0f, 1.05f, -0.45f});
    character.m_stackManager = stack.AddComponent<StackManager>();

    TaskWorker& worker = root.AddComponent<TaskWorker>();
    worker.m_character = character;
    worker.m_movement = movement;
    worker.m_task = task;
    // Home is the object holding the TaskBehaviour, which for BuildTaskSpot is the zone at the
    // pad's centre, not the position where the layout placed the worker.
    worker.m_home = task.GetGameObject();
}

// A figure that strolls, standing still while its task spot is worked.
void BuildWanderer(Engine::GameObject& root, TaskBehaviour& task, float wanderDistance) {
    Engine::WalkAgent& agent = AddAgent(root);
    // Two levels, because the built figure brings an animator of its own. The walking controller
    // goes on the outer object, and that is the one the wander component receives.
    Engine::GameObject& skin = root.CreateChild("Skin");
    DressedSkinTemplate("outfit_beekeeper", {"hair_curly"}).Build(skin.CreateChild("Figure"));
    TaskWander& wander = root.AddComponent<TaskWander>();
    wander.m_navigationAgent = agent;
    wander.m_speed = 2.5f;
    wander.wanderDistance = wanderDistance;
    wander.m_animator = skin.AddComponent<Engine::AnimatorComponent>(WalkController("Speed"));
    wander.m_taskBehaviour = task;
}

} // namespace

void BuildWorker(Engine::GameObject& object, const LayoutWorker& worker, TaskBehaviour& task) {
    // Set before any component is added, so that whatever reads the transform on creation already
    // finds the layout's position.
    object.GetTransform().SetLocalPosition(worker.position);
    if (worker.kind == LayoutWorker::Kind::Wanderer) {
        BuildWanderer(object, task, worker.wanderDistance);
    } else {
        BuildTaskWorker(object, task);
    }
}

void BuildWorkers(Engine::GameObject& parent, const std::vector<LayoutWorker>& workers,
                  const Engine::GameObject& taskSpots) {
    for (std::size_t i = 0; i < workers.size(); ++i) {
        const LayoutWorker& layout = workers[i];
        // Null in two cases: the index is past the last child, as 5 is among five spots, or the
        // child has no TaskBehaviour because its build failed.
        TaskBehaviour* task =
            layout.task < taskSpots.GetChildCount()
                ? taskSpots.GetChild(layout.task).FindInChildren<TaskBehaviour>(true)
                : nullptr;
        if (task == nullptr) {
            Engine::Log::Error("Worker " + std::to_string(i) + ": its task spot " +
                               std::to_string(layout.task) + " was left out; so is the worker");
            continue;
        }
        const bool wanders = layout.kind == LayoutWorker::Kind::Wanderer;
        // The number is the index in the layout, so skipped workers leave gaps: if entry 1 is left
        // out, the names go from 0 to 2.
        BuildWorker(
            parent.CreateChild((wanders ? "Wanderer (" : "Worker (") + std::to_string(i) + ")"),
            layout, *task);
    }
}

} // namespace Tovel::Prefabs
