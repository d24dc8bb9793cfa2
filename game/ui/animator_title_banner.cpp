/*
 * Drives the banner by animator triggers; an instant change plays the same animation very fast for
 * a moment instead of skipping it.
 */
#include "game/ui/animator_title_banner.h"

namespace Tovel::UI {

void AnimatorTitleBanner::SetSpeed(float speed) {
    if (Engine::AnimatorComponent* animator = m_animator.Get()) {
        animator->SetSpeed(speed);
    }
}

void AnimatorTitleBanner::ResetToHiddenAnimation() {
    StopAllRoutines();
    // A stopped InstantRoutine never reaches its own restore, so the speed is put back here.
    SetSpeed(1.0f);
    if (Engine::AnimatorComponent* animator = m_animator.Get()) {
        animator->SetTrigger("Reset");
    }
}

void AnimatorTitleBanner::Play(const char* trigger, bool instant) {
    if (instant) {
        // An earlier InstantRoutine left running would restore the speed too soon and cut this
        // fast stretch short.
        StopAllRoutines();
        StartRoutine(InstantRoutine());
    }
    if (Engine::AnimatorComponent* animator = m_animator.Get()) {
        animator->SetTrigger(trigger);
    }
}

Engine::Routine AnimatorTitleBanner::InstantRoutine() {
    SetSpeed(100.0f);
    // At speed 100 this wait covers 30 s of animation.
    co_await Engine::Wait{0.3f};
    SetSpeed(1.0f);
}

} // namespace Tovel::UI
