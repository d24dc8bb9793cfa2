/*
 * Drives an Animator from the frame update and then turns the bound arm and head bones towards
 * goals. Listeners of onAnimatorIK supply goals and weights between the two steps; the weights
 * last for one pass, the positions stay.
 */
#include "engine/anim/animator_component.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"

namespace Tovel::Engine {

// The reference is bound before m_animator is constructed, which is allowed because nothing is
// read through it yet.
AnimatorComponent::AnimatorComponent(const AnimatorController& controller)
    : onAnimationEvent(m_animator.onAnimationEvent), m_animator(controller) {}

void AnimatorComponent::Update() {
    const Time& time = GetTime();
    m_animator.Update(useUnscaledTime ? time.GetUnscaledDeltaTime() : time.GetDeltaTime());
    onAnimatorIK.Raise(0);
    ApplyIK();
}

// The arm's rotation at this moment becomes its rest pose, so bind before a goal has turned it.
void AnimatorComponent::BindHandBone(IKGoal goal, GameObject* hand) {
    GoalState& state = Goal(goal);
    state.hand = hand;
    GameObject* arm = hand != nullptr ? hand->GetParent() : nullptr;
    state.armRest = arm != nullptr ? arm->GetTransform().GetLocalRotation() : Quaternion{};
}

void AnimatorComponent::BindHeadBone(GameObject* head) {
    m_head = head;
    m_headRest = head != nullptr ? head->GetTransform().GetLocalRotation() : Quaternion{};
}

void AnimatorComponent::ApplyIK() {
    PoseBones();
    for (GoalState& goal : m_goals) {
        goal.positionWeight = 0.0f;
        goal.rotationWeight = 0.0f;
    }
    m_lookWeight = 0.0f;
}

void AnimatorComponent::PoseBones() {
    for (GoalState& goal : m_goals) {
        GameObject* hand = goal.hand.Get();
        GameObject* arm = hand != nullptr ? hand->GetParent() : nullptr;
        if (arm == nullptr) {
            continue;
        }
        Transform& armTransform = arm->GetTransform();
        // Back to rest before measuring: the hand moves with its arm, and turns would otherwise
        // pile up from frame to frame.
        armTransform.SetLocalRotation(goal.armRest);
        const float weight = Maths::Clamp01(goal.positionWeight);
        const Vector3 reach = hand->GetTransform().GetPosition() - armTransform.GetPosition();
        const Vector3 wanted = goal.position - armTransform.GetPosition();
        // A vector of almost no length has no direction to turn to, so the arm stays at rest.
        if (weight <= 0.0f || reach.SqrMagnitude() < Maths::Epsilon ||
            wanted.SqrMagnitude() < Maths::Epsilon) {
            continue;
        }
        const Quaternion turn = Quaternion::FromToRotation(reach, wanted);
        // The turn is in world space and so goes on the left. At weight 0.5 a 90 degree turn
        // becomes 45. The arm only rotates; it doesn't stretch to the goal.
        armTransform.SetRotation(Quaternion::Slerp(Quaternion{}, turn, weight) *
                                 armTransform.GetRotation());
    }

    GameObject* head = m_head.Get();
    if (head == nullptr) {
        return;
    }
    Transform& headTransform = head->GetTransform();
    headTransform.SetLocalRotation(m_headRest);
    const float weight = Maths::Clamp01(m_lookWeight);
    const Vector3 look = m_lookAt - headTransform.GetPosition();
    if (weight <= 0.0f || look.SqrMagnitude() < Maths::Epsilon) {
        return;
    }
    // Read after the reset, so the limit counts from the rest pose: a target 120 degrees away
    // gives 75, and weight 0.5 halves that to 37.5.
    const Quaternion rest = headTransform.GetRotation();
    const Quaternion facing = Quaternion::RotateTowards(
        rest, Quaternion::LookRotation(look, rest * Vector3::Up()), MaxHeadTurn);
    headTransform.SetRotation(Quaternion::Slerp(rest, facing, weight));
}

} // namespace Tovel::Engine
