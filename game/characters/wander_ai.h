#pragma once

#include "engine/anim/animator_component.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/nav/walk_agent.h"
#include "game/world/task_behaviour.h"

namespace Tovel {

// A figure that strolls between random points of the walk mesh once StartWander is called,
// giving each new destination a pause drawn from m_rangeWaitTime before the next (the pause
// starts when the destination is given, so a long walk may be cut short).
class WanderAI : public Engine::Component {
public:
    Engine::Handle<Engine::WalkAgent> m_navigationAgent;
    float m_speed = 3.5f;
    // Min and max seconds of the pause.
    Engine::Vector2 m_rangeWaitTime{5.0f, 13.0f};
    float wanderDistance = 5.0f;
    // Gets the float "Speed": the measured speed over m_speed.
    Engine::Handle<Engine::AnimatorComponent> m_animator;
    bool canWander = false;
    Engine::RoutineHandle currentWanderRoutine;
    // The set-up ran and no walk was started since.
    bool isInit = false;

    float currentSpeed() const { return m_currentSpeed; }

    virtual void Init();
    void StartWander();
    void StopWander();
    // A random point of the sphere of `distance` around `origin`, snapped to the nearest walk
    // mesh point within `distance`; `origin` itself when there is none.
    Engine::Vector3 GetNextRandomLocation(Engine::Vector3 origin, float distance) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { StopWander(); }

private:
    Engine::Routine WalkRoutine(Engine::Vector3 destination);

    Engine::Vector3 m_lastPosition;
    float m_currentSpeed = 0.0f;
};

// A wanderer tied to a task spot: it stops at once while the spot is worked and strolls again
// when the spot is ready; during the cooldown it stays where it stopped.
class TaskWander : public WanderAI {
public:
    Engine::Handle<TaskBehaviour> m_taskBehaviour;

    // Also starts strolling when the spot is idle already.
    void Init() override;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnTaskStateChanged(TaskBehaviour::TaskState newState);

    Engine::Connection m_taskState;
};

} // namespace Tovel
