/*
 * Drives the scale tweens and particles of a counter. Burst and Loop each start one tween for the
 * icon and one for the text and keep them in the members, which lets Reset end them later. A
 * missing part gets an empty tween, so the other parts still play.
 */
#include "game/ui/counter_pulse.h"

#include "engine/tween/transform_tweens.h"

namespace Tovel::UI {

namespace {

// Stops first even when nothing is to play, so a call without particles also ends an earlier run.
void Restart(Engine::ParticleSystemComponent* particles, bool play) {
    if (particles != nullptr) {
        particles->Stop();
        if (play) {
            particles->Play();
        }
    }
}

} // namespace

void CounterPulse::Burst(const Parts& parts, Engine::Vector3 punch, float duration,
                         bool withParticles, const Engine::Component& owner) {
    const auto punchOf = [&](Engine::Transform* transform) {
        return transform == nullptr ? Engine::Tween{}
                                    : Engine::PunchScale(*transform, punch, duration, 10, 1.0f)
                                          .UseRealTime()
                                          .BindTo(owner);
    };
    m_burstIconTween = punchOf(parts.icon);
    m_burstTextTween = punchOf(parts.text);
    Restart(parts.burstParticles, withParticles);
}

void CounterPulse::Loop(const Parts& parts, Engine::Vector3 scale, float duration,
                        bool withParticles, const Engine::Component& owner) {
    Restart(parts.loopParticles, withParticles);
    // The old loops end before new ones start, or two tweens would drive the same scale.
    m_textLoopTween.Kill();
    m_iconLoopTween.Kill();
    const auto loopOf = [&](Engine::Transform* transform) {
        return transform == nullptr ? Engine::Tween{}
                                    : Engine::TweenScale(*transform, scale, duration)
                                          .Repeat(-1, Engine::LoopType::Yoyo)
                                          .UseRealTime()
                                          .BindTo(owner);
    };
    m_textLoopTween = loopOf(parts.text);
    m_iconLoopTween = loopOf(parts.icon);
}

void CounterPulse::Reset(const Parts& parts) {
    // Tweens are killed before the scale is restored; one still running could overwrite it.
    m_burstTextTween.Kill();
    m_burstIconTween.Kill();
    m_textLoopTween.Kill();
    m_iconLoopTween.Kill();
    if (parts.loopParticles != nullptr) {
        parts.loopParticles->Stop();
    }
    for (Engine::Transform* transform : {parts.icon, parts.text}) {
        if (transform != nullptr) {
            transform->SetLocalScale(Engine::Vector3::One());
        }
    }
}

} // namespace Tovel::UI
