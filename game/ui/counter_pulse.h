#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_system_component.h"
#include "engine/tween/tween.h"

namespace Tovel::UI {

// The effects of a number that counts, shared by the button counter and the currency counters:
// a punch of the icon and the text when a change lands at once, a back-and-forth scale while a
// change is counted, and the reset that puts both back to scale 1. The tweens run on unscaled
// time and die with the component that owns the effects.
class CounterPulse {
public:
    // What the effects move; any part may be missing.
    struct Parts {
        Engine::Transform* icon = nullptr;
        Engine::Transform* text = nullptr;
        Engine::ParticleSystemComponent* burstParticles = nullptr;
        Engine::ParticleSystemComponent* loopParticles = nullptr;
    };

    // Punches icon and text by `punch`; the burst particles restart, playing only with
    // `withParticles`.
    void Burst(const Parts& parts, Engine::Vector3 punch, float duration, bool withParticles,
               const Engine::Component& owner);
    // Scales icon and text to `scale` and back for ever; the loop particles restart, playing
    // only with `withParticles`.
    void Loop(const Parts& parts, Engine::Vector3 scale, float duration, bool withParticles,
              const Engine::Component& owner);
    // Kills the tweens, stops the loop particles, icon and text back to scale 1.
    void Reset(const Parts& parts);

private:
    Engine::Tween m_burstIconTween;
    Engine::Tween m_burstTextTween;
    Engine::Tween m_iconLoopTween;
    Engine::Tween m_textLoopTween;
};

} // namespace Tovel::UI
