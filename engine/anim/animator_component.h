#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

#include <string>
#include <string_view>

namespace Tovel::Engine {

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

    void Update() override;

private:
    Animator m_animator;
};

} // namespace Tovel::Engine
