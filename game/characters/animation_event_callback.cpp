/*
 * Turns animation events into wired callbacks, footstep effects and haptics. Footsteps are gated
 * by the animator's speed and the time of the last step.
 */
#include "game/characters/animation_event_callback.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/audio/haptic_chooser.h"
#include "game/audio/haptic_player.h"

#include <algorithm>

namespace Tovel {

void AnimationEventCallback::OnEvent(const std::string& key) const {
    const auto found = std::find(callbackKeys.begin(), callbackKeys.end(), key);
    if (found == callbackKeys.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(found - callbackKeys.begin());
    // The two lists can differ in length, so a key without a callback at its index is ignored.
    if (index < callbacks.size() && callbacks[index]) {
        callbacks[index]();
    }
}

bool AnimationEventCallback::CanPlayFootstep() const {
    // The last step starts at minus infinity, so the first one passes.
    return GetTime().GetTime() - m_lastFootStepTime > FootstepInterval;
}

void AnimationEventCallback::PlayFootStepEffects() {
    const Engine::AnimatorComponent* skinAnimator = animator.Get();
    // Without an animator the speed counts as 0, below the minimum, so no step plays.
    const float speed = skinAnimator != nullptr ? skinAnimator->GetFloat("MovementSpeed") : 0.0f;
    if (speed < FootstepMinSpeed || !CanPlayFootstep()) {
        return;
    }
    m_lastFootStepTime = static_cast<float>(GetTime().GetTime());
    // The returned source is stored and handed back on the next step.
    m_characterAudioSource = Sounds::Player().PlaySoundAt("Footstep", GetTransform().GetPosition(),
                                                          m_characterAudioSource, 1.0f, 1.0f);
    if (Engine::ParticleSystemComponent* dust = m_footstepPS.Get()) {
        dust->Play();
    }
}

void AnimationEventCallback::PlayHaptic(const HapticChooser& hapticChooser) const {
    PlayHaptic(hapticChooser.hapticType);
}

void AnimationEventCallback::PlayHaptic(HapticType hapticType) const {
    HapticPlayer::PlayGlobalHaptic(hapticType, false);
}

} // namespace Tovel
