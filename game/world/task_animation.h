#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/world/task_behaviour.h"

#include <string>
#include <vector>

namespace Tovel {

// An effect to play and where (the animation's own object when none).
struct StringTFM {
    std::string fxName;
    Engine::Handle<Engine::GameObject> fxTransform;
};

// How a task spot reacts to its states: effects and a sound when the work is done, a pop of
// its model when it is ready again after its cooldown.
class TaskAnimation : public Engine::Component {
public:
    std::vector<StringTFM> m_taskDoneFxList;
    Engine::Handle<TaskBehaviour> m_taskBehaviour;
    // The object that pops.
    Engine::Handle<Engine::GameObject> m_taskTransform;

    void AnimateTaskState(TaskBehaviour::TaskState oldState, TaskBehaviour::TaskState newState);
    void AnimateTaskDone();
    void AnimateTaskProgress() {}
    void AnimateTaskReadyFromDone();
    void AnimateReturnToTaskReadyFromDoing() {}

    void Awake() override;
    void OnDestroy() override;

private:
    void KillTweens();

    Engine::Tween m_taskTween;
    Engine::Vector3 m_baseTaskTransformScale = Engine::Vector3::One();
    Engine::Connection m_stateChanged;
};

} // namespace Tovel
