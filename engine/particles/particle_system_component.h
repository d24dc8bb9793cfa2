#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_frame.h"

#include <cstdint>
#include <span>

namespace Tovel::Engine {

// What happens to the object once a played system has stopped and its last particle is gone.
enum class ParticleStopAction { None, Disable, Destroy };

// A particle system placed by its object's transform and updated each frame on the clock its
// main module names. Plays when it becomes active and enabled if `playOnAwake` was given;
// deactivating it stops it and clears its particles.
class ParticleSystemComponent final : public Component {
public:
    explicit ParticleSystemComponent(bool playOnAwake = true, std::uint64_t seed = 1);

    // The modules (main, shape, emission, colorOverLifetime) are plain fields of the system.
    ParticleSystem& GetParticleSystem() { return m_system; }
    const ParticleSystem& GetParticleSystem() const { return m_system; }

    // withChildren: also every particle system component below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits at the object's current pose, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return m_system.IsPlaying(); }
    bool IsEmitting() const { return m_system.IsEmitting(); }
    bool IsAlive() const { return m_system.IsAlive(); }

    ParticleStopAction stopAction = ParticleStopAction::None;

    // How the renderer draws it.
    SpriteId sprite;
    bool additive = false;
    std::span<const Particle> GetParticles() const { return m_system.Particles(); }
    // Sets the batch's look and appends one quad per live particle.
    void FillBatch(ParticleBatch& batch) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <typename Action>
    void ForSelfAndChildren(bool withChildren, Action&& action);
    void FollowTransform();

    ParticleSystem m_system;
    bool m_playOnAwake;
    // Alive at the last update, so the stop action fires once, on the change.
    bool m_wasAlive = false;
    // Draws the live particles into each frame while enabled.
    Connection m_frameConnection;
};

} // namespace Tovel::Engine
