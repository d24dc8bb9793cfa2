#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <array>
#include <string>
#include <string_view>

namespace Tovel::Engine {

class GameObject;

// The limbs the inverse kinematics can reach for a goal.
enum class IKGoal { LeftHand, RightHand };

// An animator state machine advanced once per frame, on scaled time unless `useUnscaledTime`.
// Its animation events are raised from inside that update.
class AnimatorComponent final : public Component {
public:
    explicit AnimatorComponent(const AnimatorController& controller = {});

    Animator& GetAnimator() { return m_animator; }
    const Animator& GetAnimator() const { return m_animator; }

    void SetFloat(std::string_view name, float value) { m_animator.SetFloat(name, value); }
    void SetBool(std::string_view name, bool value) { m_animator.SetBool(name, value); }
    void SetInteger(std::string_view name, int value) { m_animator.SetInt(name, value); }
    void SetTrigger(std::string_view name) { m_animator.SetTrigger(name); }
    void ResetTrigger(std::string_view name) { m_animator.ResetTrigger(name); }
    float GetFloat(std::string_view name) const { return m_animator.GetFloat(name); }
    bool GetBool(std::string_view name) const { return m_animator.GetBool(name); }
    int GetInteger(std::string_view name) const { return m_animator.GetInt(name); }
    bool Play(std::string_view state, float normalizedTime = 0.0f) {
        return m_animator.Play(state, normalizedTime);
    }
    std::string_view GetCurrentStateName() const { return m_animator.CurrentStateName(); }
    void SetSpeed(float speed) { m_animator.SetSpeed(speed); }

    bool useUnscaledTime = false;
    // The keys of the clip events crossed, in order.
    Event<std::string>& onAnimationEvent;

    // Inverse kinematics. After each advance the animator raises onAnimatorIK (layer 0), where
    // listeners set the goals for this pass (every weight falls back to 0 after it), then poses
    // the bound bones: each hand's parent bone (the arm)
    // turns from its bound pose so that the hand points at its goal, by the goal's position
    // weight; the head turns from its bound pose to face the look-at point, by the look weight
    // and at most MaxHeadTurn degrees. With every weight 0 the bones keep their bound pose.
    static constexpr float MaxHeadTurn = 75.0f;
    Event<int> onAnimatorIK;
    // Binds a bone and takes its current local rotation (and its arm's) as its bound pose; null
    // unbinds.
    void BindHandBone(IKGoal goal, GameObject* hand);
    void BindHeadBone(GameObject* head);
    void SetIKPosition(IKGoal goal, Vector3 position) { Goal(goal).position = position; }
    void SetIKPositionWeight(IKGoal goal, float weight) { Goal(goal).positionWeight = weight; }
    void SetIKRotationWeight(IKGoal goal, float weight) { Goal(goal).rotationWeight = weight; }
    Vector3 GetIKPosition(IKGoal goal) const { return Goal(goal).position; }
    float GetIKPositionWeight(IKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(IKGoal goal) const { return Goal(goal).rotationWeight; }
    void SetLookAtPosition(Vector3 position) { m_lookAt = position; }
    void SetLookAtWeight(float weight) { m_lookWeight = weight; }
    Vector3 GetLookAtPosition() const { return m_lookAt; }
    float GetLookAtWeight() const { return m_lookWeight; }

    void Update() override;

private:
    struct GoalState {
        Vector3 position;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Handle<GameObject> hand;
        Quaternion armRest;
    };
    GoalState& Goal(IKGoal goal) { return m_goals[static_cast<std::size_t>(goal)]; }
    const GoalState& Goal(IKGoal goal) const { return m_goals[static_cast<std::size_t>(goal)]; }
    void ApplyIK();
    void PoseBones();

    Animator m_animator;
    std::array<GoalState, 2> m_goals;
    Vector3 m_lookAt;
    float m_lookWeight = 0.0f;
    Handle<GameObject> m_head;
    Quaternion m_headRest;
};

} // namespace Tovel::Engine
