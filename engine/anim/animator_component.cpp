#include "engine/anim/animator_component.h"

#include "engine/core/time.h"

namespace Tovel::Engine {

AnimatorComponent::AnimatorComponent(const AnimatorController& controller)
    : onAnimationEvent(m_animator.onAnimationEvent), m_animator(controller) {}

void AnimatorComponent::Update() {
    const Time& time = GetTime();
    m_animator.Update(useUnscaledTime ? time.GetUnscaledDeltaTime() : time.GetDeltaTime());
}

} // namespace Tovel::Engine
