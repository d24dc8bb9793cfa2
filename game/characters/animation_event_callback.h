#pragma once

#include "engine/anim/animator_component.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/particles/particle_system_component.h"
#include "game/audio/sound_player.h"
#include "game/data/haptic_type.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Tovel {

class HapticChooser;

// The relay of a character's animation events: a key names the callback wired at the same
// index, and the walk's footsteps play their sound and dust.
class AnimationEventCallback : public Engine::Component {
public:
    static constexpr float FootstepInterval = 0.2f;
    static constexpr float FootstepMinSpeed = 0.05f;

    // The source the footsteps reuse; 0 until the first one plays.
    AudioSourceId m_characterAudioSource = 0;
    Engine::Handle<Engine::ParticleSystemComponent> m_footstepPS;
    // The skin's animator, set by Character::LoadSkin.
    Engine::Handle<Engine::AnimatorComponent> animator;
    std::vector<std::string> callbackKeys;
    // Parallel to callbackKeys; an empty entry does nothing.
    std::vector<std::function<void()>> callbacks;

    void OnEvent(const std::string& key) const;
    // Footstep sound and dust, unless the character stands still or the last step was too
    // recent.
    void PlayFootStepEffects();
    void PlayHaptic(const HapticChooser& hapticChooser) const;
    void PlayHaptic(HapticType hapticType) const;
    bool CanPlayFootstep() const;

private:
    float m_lastFootStepTime = -std::numeric_limits<float>::infinity();
};

} // namespace Tovel
