#include "game/characters/task_worker.h"

#include "engine/core/engine.h"
#include "engine/nav/walk_area.h"
#include "engine/physics/collider.h"
#include "game/characters/behavior_tree/flow_nodes.h"
#include "game/characters/behavior_tree/leaf_nodes.h"
#include "game/data/game_datas.h"

namespace Tovel {

namespace {

using namespace BehaviorTree;
using State = TaskWorker::WorkerState;

// Stops the agent where it is.
class HaltAgent : public Node {
public:
    explicit HaltAgent(Engine::Handle<AICharacterMovement> movement) : m_movement(movement) {}
    NodeState Evaluate() override {
        const AICharacterMovement* movement = m_movement.Get();
        if (Engine::WalkAgent* agent =
                movement != nullptr ? movement->navigationAgent() : nullptr) {
            if (agent->hasPath()) {
                agent->ResetPath();
            }
        }
        return m_state = NodeState::SUCCESS;
    }

private:
    Engine::Handle<AICharacterMovement> m_movement;
};

// The player is in the spot's zone, working it or waiting for it.
class CheckPlayerAtTask : public Node {
public:
    explicit CheckPlayerAtTask(Engine::Handle<TaskBehaviour> task) : m_task(task) {}
    NodeState Evaluate() override {
        const TaskBehaviour* task = m_task.Get();
        const bool there =
            task != nullptr &&
            std::any_of(task->characters().begin(), task->characters().end(),
                        [](const Engine::Handle<Character>& character) {
                            return dynamic_cast<PlayerCharacter*>(character.Get()) != nullptr;
                        });
        return m_state = there ? NodeState::SUCCESS : NodeState::FAILURE;
    }

private:
    Engine::Handle<TaskBehaviour> m_task;
};

// While the worker stands in the spot's zone, the nearest point a step beyond the zone's edge
// becomes the destination (the zone's queue would keep the spot for it otherwise); FAILURE
// once it is outside.
class SetDestinationOutsideZone : public Node {
public:
    SetDestinationOutsideZone(Engine::Handle<TaskBehaviour> task,
                              Engine::Handle<AICharacterMovement> movement)
        : m_task(task), m_movement(movement) {}
    NodeState Evaluate() override {
        const TaskBehaviour* task = m_task.Get();
        const AICharacterMovement* movement = m_movement.Get();
        if (task == nullptr || movement == nullptr) {
            return m_state = NodeState::FAILURE;
        }
        const Engine::SphereCollider* zone = task->GetComponent<Engine::SphereCollider>();
        const float outside = (zone != nullptr ? zone->GetRadius() : 1.2f) + kStepBeyond;
        const Engine::Vector3 center = task->GetTransform().GetPosition();
        Engine::Vector3 away = movement->GetTransform().GetPosition() - center;
        away.y = 0.0f;
        if (away.Magnitude() >= outside - kStepBeyond * 0.5f) {
            return m_state = NodeState::FAILURE;
        }
        const Engine::Vector3 direction =
            away.SqrMagnitude() > 1e-6f ? away.Normalized() : Engine::Vector3::Right();
        root().SetData(Keys::destinationPoint, center + direction * outside);
        return m_state = NodeState::SUCCESS;
    }

private:
    // Past the edge by a little more than a body's radius, so the zone lets go of it.
    static constexpr float kStepBeyond = 0.8f;
    Engine::Handle<TaskBehaviour> m_task;
    Engine::Handle<AICharacterMovement> m_movement;
};

// Moves the shared destination onto the nearest walk mesh point within `radius`, so that
// arriving there can be told; FAILURE (the destination dropped) when there is none.
class SnapDestination : public Node {
public:
    explicit SnapDestination(float radius) : m_radius(radius) {}
    NodeState Evaluate() override {
        const Engine::WalkMesh* mesh =
            Engine::WalkMeshSystem::Of(Engine::Engine::Current()).Current();
        const std::optional<Engine::Vector3> destination = ReadDestination(*this);
        const std::optional<Engine::WalkMeshPoint> point =
            mesh != nullptr && destination ? mesh->SamplePosition(*destination, m_radius)
                                           : std::nullopt;
        if (!point) {
            root().ClearData(Keys::destinationPoint);
            return m_state = NodeState::FAILURE;
        }
        root().SetData(Keys::destinationPoint, point->position);
        return m_state = NodeState::SUCCESS;
    }

private:
    float m_radius;
};

} // namespace

bool TaskWorker::YieldsToPlayer(const Character* character) {
    return character != nullptr && character->GetComponent<TaskWorker>() != nullptr;
}

void TaskWorker::Awake() {
    // After the saved data, as the character's own set-up (registered before, on the same
    // object).
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<TaskWorker>(this)] {
        if (TaskWorker* worker = self.Get()) {
            worker->StartTree();
        }
    });
}

std::unique_ptr<Node> TaskWorker::SetupTree() {
    const TaskBehaviour* task = m_task.Get();
    const Engine::Handle<Engine::GameObject> workPlace =
        task != nullptr ? Engine::Handle<Engine::GameObject>(&task->aiTransformTarget()) : nullptr;
    // The player is at the spot, or somebody else works it (it is there, neither ready nor
    // cooling down, and not ours): step out of its zone and wait.
    auto othersWork = std::make_unique<Sequence>(
        false, MakeChildren(std::make_unique<Inverter>(std::make_unique<CheckTaskIsReady>(m_task)),
                            std::make_unique<Inverter>(std::make_unique<CheckTaskIsDone>(m_task)),
                            std::make_unique<Inverter>(
                                std::make_unique<CheckIsDoingTask>(m_task, m_character))));
    auto stepOut = std::make_unique<Sequence>(
        false, MakeChildren(std::make_unique<SetDestinationOutsideZone>(m_task, m_movement),
                            std::make_unique<SnapDestination>(2.0f),
                            std::make_unique<TaskMoveToDestination>(m_movement, 0.1f)));
    auto halt =
        std::make_unique<Sequence>(false, MakeChildren(std::make_unique<ClearDestination>(),
                                                       std::make_unique<HaltAgent>(m_movement)));
    auto waitForOthers = std::make_unique<Sequence>(
        false, MakeChildren(std::make_unique<CheckTaskAppeared>(m_task),
                            std::make_unique<Selector>(
                                false, MakeChildren(std::make_unique<CheckPlayerAtTask>(m_task),
                                                    std::move(othersWork))),
                            std::make_unique<SetEnumState>(State::Waiting),
                            std::make_unique<Selector>(
                                false, MakeChildren(std::move(stepOut), std::move(halt)))));
    // The spot is ready, or we work it: go there and stand still. (While it cools down we are
    // still its active character, which does not count.)
    auto ours = std::make_unique<Sequence>(
        false, MakeChildren(std::make_unique<Inverter>(std::make_unique<CheckTaskIsDone>(m_task)),
                            std::make_unique<CheckIsDoingTask>(m_task, m_character)));
    auto work = std::make_unique<Sequence>(
        false,
        MakeChildren(
            std::make_unique<Selector>(
                false, MakeChildren(std::make_unique<CheckTaskIsReady>(m_task), std::move(ours))),
            std::make_unique<SetEnumState>(State::Working),
            std::make_unique<SetDestination>(workPlace), std::make_unique<SnapDestination>(2.0f),
            std::make_unique<TaskMoveToDestination>(m_movement, 0.1f)));
    // Cooling down: a pause, then a walk to a random point near home. SuccessOnly turns the
    // pause's RUNNING into a failure, so the walk waits for its end (and the worker idles).
    auto pickStroll = std::make_unique<Sequence>(
        false, MakeChildren(std::make_unique<SuccessOnly>(
                                std::make_unique<RandomWait>(m_minPause, m_maxPause)),
                            std::make_unique<SetRandomDestinationInRadius>(m_home, m_strollRadius),
                            std::make_unique<SnapDestination>(m_strollRadius)));
    auto stroll = std::make_unique<Sequence>(
        false,
        MakeChildren(
            std::make_unique<CheckTaskIsDone>(m_task),
            std::make_unique<Selector>(false, MakeChildren(std::make_unique<CheckHasDestination>(),
                                                           std::move(pickStroll))),
            std::make_unique<SetEnumState>(State::Strolling),
            std::make_unique<Selector>(
                false,
                MakeChildren(std::make_unique<TaskMoveToDestination>(m_movement, 0.1f),
                             // A point it cannot reach is dropped for another.
                             std::make_unique<Inverter>(std::make_unique<ClearDestination>())))));
    return std::make_unique<Selector>(
        false, MakeChildren(std::move(waitForOthers), std::move(work), std::move(stroll),
                            std::make_unique<Sequence>(
                                false, MakeChildren(std::make_unique<SetEnumState>(State::Idle),
                                                    std::make_unique<HaltAgent>(m_movement)))));
}

} // namespace Tovel
