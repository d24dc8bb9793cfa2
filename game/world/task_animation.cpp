/*
 * Turns the state changes of a task spot into effects, sounds and a scale pop. Awake connects to
 * the task's event and records the model's scale; AnimateTaskState then picks the reaction from
 * the old and new state. The pop is two tweens in a row, and m_taskTween holds whichever is
 * running so that KillTweens can stop it.
 */
#include "game/world/task_animation.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/audio/sound_player.h"
#include "game/characters/character.h"
#include "game/world/fx_spawner.h"

namespace Tovel {

void TaskAnimation::Awake() {
    if (TaskBehaviour* task = m_taskBehaviour.Get()) {
        m_stateChanged = task->OnTaskStateChanged.Connect(
            [this](TaskBehaviour::TaskState oldState, TaskBehaviour::TaskState newState) {
                AnimateTaskState(oldState, newState);
            });
    }
    if (Engine::GameObject* model = m_taskTransform.Get()) {
        // Taken before the first pop, so a pop that is cut short can't shift the size later ones
        // return to.
        m_baseTaskTransformScale = model->GetTransform().GetLocalScale();
    }
}

void TaskAnimation::KillTweens() {
    Engine::GameObject* model = m_taskTransform.Get();
    if (Engine::TweenSystem* tweens = Engine::TweenSystem::Current(); tweens && model) {
        tweens->KillByTarget(&model->GetTransform());
    }
    m_taskTween.Kill();
}

void TaskAnimation::OnDestroy() {
    // The tween callbacks use this, so they must be stopped before the component goes.
    KillTweens();
    m_stateChanged.Disconnect();
}

void TaskAnimation::AnimateTaskState(TaskBehaviour::TaskState oldState,
                                     TaskBehaviour::TaskState newState) {
    using State = TaskBehaviour::TaskState;
    StopAllRoutines();
    // The new state decides first; the old one is looked at only when the work is neither done nor
    // under way.
    if (newState == State::Done) {
        AnimateTaskDone();
    } else if (newState == State::Doing) {
        AnimateTaskProgress();
    } else if (oldState == State::Done) {
        AnimateTaskReadyFromDone();
    } else if (oldState == State::Doing) {
        AnimateReturnToTaskReadyFromDoing();
    }
}

void TaskAnimation::AnimateTaskReadyFromDone() {
    Engine::GameObject* model = m_taskTransform.Get();
    if (model == nullptr) {
        return;
    }
    Engine::Transform& transform = model->GetTransform();
    const Engine::Vector3 base = m_baseTaskTransformScale;
    // From a base of 1 the model grows to 1.2 in 0.25 s and shrinks back in another 0.25 s, and
    // the sound comes at the end. The model is looked up again because it may be destroyed in
    // between.
    m_taskTween = Engine::TweenScale(transform, base * 1.2f, 0.25f).OnComplete([this, base] {
        if (Engine::GameObject* popped = m_taskTransform.Get()) {
            m_taskTween =
                Engine::TweenScale(popped->GetTransform(), base, 0.25f).OnComplete([this] {
                    PlaySoundOptions at = PlaySoundOptions::ThreeDimensional();
                    at.Location = GetTransform().GetPosition();
                    Sounds::Player().PlaySound("Bop", at, 1.0f, 1.0f);
                });
        }
    });
}

void TaskAnimation::AnimateTaskDone() {
    for (const StringTFM& fx : m_taskDoneFxList) {
        if (fx.fxName.empty()) {
            continue;
        }
        Engine::GameObject* at = fx.fxTransform.Get();
        FxSpawner::PlayEffect(
            fx.fxName, (at != nullptr ? at->GetTransform() : GetTransform()).GetPosition(), at);
    }
    const TaskBehaviour* task = m_taskBehaviour.Get();
    if (task != nullptr && dynamic_cast<PlayerCharacter*>(task->activeCharacter()) != nullptr) {
        Sounds::Player().PlayUISound("FinishTask", 1.0f, 1.0f);
    }
}

} // namespace Tovel
