/*
 * Turns an animator event into a spawned copy of a particle template. While enabled, the component
 * listens for the PlayParticles key, whose integer argument selects an entry of m_particles.
 * PlayParticles can also be called directly, and then hands the spawned object to the caller.
 */
#include "game/ui/spawn_particles_animation_trigger.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ui/animation_event.h"

#include <string>

namespace Tovel::UI {

Engine::GameObject* SpawnParticlesAnimationTrigger::PlayParticles(int index) {
    // The sign is tested before the cast, since -1 as std::size_t would become a huge number.
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < m_particles.size();
    const ParticlesToSpawn* entry =
        inRange ? &m_particles[static_cast<std::size_t>(index)] : nullptr;
    const Engine::GameObject* place = entry != nullptr ? entry->positionTransform.Get() : nullptr;
    if (entry == nullptr || !entry->particlesTemplate || place == nullptr) {
        Engine::Log::Warning("SpawnParticlesAnimationTrigger - no particles to spawn at " +
                             std::to_string(index) + " on '" + GetGameObject().GetName() + "'");
        return nullptr;
    }
    const Engine::Transform& at = place->GetTransform();
    return &GetEngine().Instantiate(entry->particlesTemplate, at.GetPosition(), at.GetRotation());
}

void SpawnParticlesAnimationTrigger::OnEnable() {
    // The listener drops the returned object, so this component keeps no reference to the copy.
    m_animatorEvents = AnimationEvent::ListenToAnimator(
        *this, "PlayParticles", [this](int index) { PlayParticles(index); });
}

void SpawnParticlesAnimationTrigger::OnDisable() {
    m_animatorEvents.Disconnect();
}

} // namespace Tovel::UI
