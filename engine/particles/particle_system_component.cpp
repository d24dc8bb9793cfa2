/*
 * Runs a particle simulation as part of a game object. Update passes the transform's pose to the
 * simulation before stepping it, then applies the stop action when the system goes from alive to
 * not alive. Drawing is separate: while enabled, a handler on the render system's onBuildFrame
 * copies the live particles into a batch of the frame being built.
 */
#include "engine/particles/particle_system_component.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace Tovel::Engine {

ParticleSystemComponent::ParticleSystemComponent(bool playOnAwake, std::uint64_t seed)
    : m_system(seed), m_playOnAwake(playOnAwake) {}

template <typename Action>
void ParticleSystemComponent::ForSelfAndChildren(bool withChildren, Action&& action) {
    // With children, the action runs only on what the search returns, so that list has to include
    // this component too.
    if (!withChildren) {
        action(*this);
        return;
    }
    for (ParticleSystemComponent* system :
         GetGameObject().FindAllInChildren<ParticleSystemComponent>(true)) {
        action(*system);
    }
}

void ParticleSystemComponent::FollowTransform() {
    const Transform& transform = GetTransform();
    m_system.SetPose(transform.GetPosition(), transform.GetRotation());
}

void ParticleSystemComponent::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystemComponent& system) {
        system.FollowTransform();
        system.m_system.Play();
    });
}

void ParticleSystemComponent::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystemComponent& system) {
        system.m_system.Stop(behavior);
    });
}

void ParticleSystemComponent::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren,
                       [](ParticleSystemComponent& system) { system.m_system.Clear(); });
}

void ParticleSystemComponent::Emit(int count) {
    // New particles are placed in the world at once, so the pose must be current and not the one
    // from the last update.
    FollowTransform();
    m_system.Emit(count);
}

void ParticleSystemComponent::FillBatch(ParticleBatch& batch) const {
    batch.sprite = sprite;
    batch.additive = additive;
    // Appends without clearing; the frame handler passes a new batch each time.
    for (const Particle& particle : m_system.Particles()) {
        batch.particles.push_back({particle.position, particle.size, particle.color});
    }
}

void ParticleSystemComponent::OnEnable() {
    m_frameConnection = RenderSystem::Of(GetEngine()).onBuildFrame.Connect([this](RenderFrame& f) {
        if (!m_system.Particles().empty()) {
            FillBatch(f.particles.emplace_back());
        }
    });
    if (m_playOnAwake) {
        // Only this system, since each child decides by its own `playOnAwake` when it is enabled.
        Play(false);
    }
}

void ParticleSystemComponent::OnDisable() {
    m_frameConnection.Disconnect();
    m_system.Stop(ParticleStopBehavior::StopEmittingAndClear);
    // Without this reset, enabling the component again without playing would look like an ending
    // and run the stop action.
    m_wasAlive = false;
}

void ParticleSystemComponent::Update() {
    FollowTransform();
    const Time& time = GetTime();
    m_system.Update(time.GetDeltaTime(), time.GetUnscaledDeltaTime());
    const bool alive = m_system.IsAlive();
    // Particles from Emit count as alive too, so the stop action can follow without any Play.
    const bool ended = m_wasAlive && !alive;
    m_wasAlive = alive;
    if (!ended) {
        return;
    }
    switch (stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        GetGameObject().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Destroy(GetGameObject());
        break;
    }
}

} // namespace Tovel::Engine
