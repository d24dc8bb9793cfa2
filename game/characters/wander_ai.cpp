/*
 * Sends a walk agent from one random walk mesh point to the next and feeds its measured speed to
 * the animator. Init runs from a game data callback and only switches the measuring on;
 * StartWander begins the walking. Each walk is a routine that starts its successor and stores it
 * in currentWanderRoutine, which is how StopWander can end the chain. The task-bound variant calls
 * both from the spot's state changes.
 */
#include "game/characters/wander_ai.h"

#include "engine/core/engine.h"
#include "engine/nav/walk_area.h"
#include "game/data/game_datas.h"

#include <cmath>

namespace Tovel {

void WanderAI::Awake() {
    // Captures a handle rather than `this`, since the figure may be destroyed before the callback
    // runs.
    GameDatas::RegisterOnInitializedCallback([self = Engine::Handle<WanderAI>(this)] {
        if (WanderAI* wander = self.Get()) {
            wander->Init();
        }
    });
}

void WanderAI::Init() {
    canWander = true;
    if (Engine::WalkAgent* agent = m_navigationAgent.Get()) {
        agent->speed = m_speed;
    }
    isInit = true;
    // Without this the first Update would measure a jump from the vector's initial value.
    m_lastPosition = GetTransform().GetPosition();
}

void WanderAI::Update() {
    if (!canWander) {
        return;
    }
    const Engine::Vector3 position = GetTransform().GetPosition();
    // Frozen time (an ad showing) moves nothing: no speed, rather than 0 / 0.
    const float deltaTime = GetTime().GetDeltaTime();
    m_currentSpeed =
        deltaTime > 0.0f ? Engine::Vector3::Distance(m_lastPosition, position) / deltaTime : 0.0f;
    m_lastPosition = position;
    if (Engine::AnimatorComponent* animator = m_animator.Get()) {
        // A share of full speed: 1.75 measured against an m_speed of 3.5 gives 0.5.
        animator->SetFloat("Speed", m_speed > 0.0f ? m_currentSpeed / m_speed : 0.0f);
    }
}

void WanderAI::StartWander() {
    isInit = false;
    canWander = true;
    if (Engine::WalkAgent* agent = m_navigationAgent.Get()) {
        agent->SetEnabled(true);
    }
    // Ends a chain that is already running; otherwise two would send the same agent to different
    // points.
    StopRoutine(currentWanderRoutine);
    currentWanderRoutine = StartRoutine(
        WalkRoutine(GetNextRandomLocation(GetTransform().GetPosition(), wanderDistance)));
}

void WanderAI::StopWander() {
    canWander = false;
    StopRoutine(currentWanderRoutine);
    currentWanderRoutine = {};
    if (Engine::WalkAgent* agent = m_navigationAgent.Get()) {
        agent->SetEnabled(false);
    }
}

Engine::Routine WanderAI::WalkRoutine(Engine::Vector3 destination) {
    co_await Engine::NextFrame{};
    if (Engine::WalkAgent* agent = m_navigationAgent.Get()) {
        agent->SetDestination(destination);
    }
    co_await Engine::Wait{GetEngine().GetRandom().Range(m_rangeWaitTime.x, m_rangeWaitTime.y)};
    if (canWander) {
        // The handle moves on to the new routine while this one finishes, so it refers to the
        // current walk.
        currentWanderRoutine = StartRoutine(
            WalkRoutine(GetNextRandomLocation(GetTransform().GetPosition(), wanderDistance)));
    }
}

Engine::Vector3 WanderAI::GetNextRandomLocation(Engine::Vector3 origin, float distance) const {
    Engine::Random& random = GetEngine().GetRandom();
    // Uniform in the ball: a uniform direction and the cube root of a uniform draw.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 6.2831853f);
    // Radius of the unit sphere's circle at height z: z = 0.6 gives 0.8. The max keeps rounding
    // from putting a negative number under the root.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // Volume grows with the cube of the radius, so a plain draw would crowd points near the
    // centre. A draw of 0.125 gives half of `distance`, the ball that holds an eighth of the
    // volume.
    const float radius = distance * std::cbrt(random.Value());
    const Engine::Vector3 point =
        origin + Engine::Vector3{ring * std::cos(angle), z, ring * std::sin(angle)} * radius;
    const Engine::WalkMesh* mesh = Engine::WalkMeshSystem::Of(GetEngine()).Current();
    // The search is centred on the drawn point, not on `origin`, so with a distance of 5 the
    // result can lie up to 10 away.
    const std::optional<Engine::WalkMeshPoint> found =
        mesh != nullptr ? mesh->SamplePosition(point, distance) : std::nullopt;
    // Nothing near: stay rather than head for the world's origin.
    return found ? found->position : origin;
}

void TaskWander::Awake() {
    // The callback registered here calls Init virtually, so it reaches this class's override.
    WanderAI::Awake();
    if (TaskBehaviour* task = m_taskBehaviour.Get()) {
        m_taskState = task->OnTaskStateChanged.Connect(
            [this](TaskBehaviour::TaskState, TaskBehaviour::TaskState to) {
                OnTaskStateChanged(to);
            });
    }
}

void TaskWander::Init() {
    // Has to come before StartWander, which clears the isInit flag that this sets.
    WanderAI::Init();
    const TaskBehaviour* task = m_taskBehaviour.Get();
    // A spot that is already Ready may send no further change, so the walk starts here. In another
    // state it waits for the change to Ready.
    if (task == nullptr || task->TaskStatus() == TaskBehaviour::TaskState::Ready) {
        StartWander();
    }
}

void TaskWander::OnDestroy() {
    // The connected lambda holds a raw `this`. Disconnecting first also keeps a late change to
    // Ready from restarting the walk that the base class stops.
    m_taskState.Disconnect();
    WanderAI::OnDestroy();
}

void TaskWander::OnTaskStateChanged(TaskBehaviour::TaskState newState) {
    switch (newState) {
    case TaskBehaviour::TaskState::Doing:
        StopWander();
        break;
    case TaskBehaviour::TaskState::Ready:
        StartWander();
        break;
    case TaskBehaviour::TaskState::Done:
        break;
    }
}

} // namespace Tovel
