/*
 * Turns a BurstLook into a template for a particle system that throws out its particles in a
 * single burst.
 */
#include "game/prefabs/effect_prefab.h"

#include "engine/core/game_object.h"
#include "engine/particles/particle_system_component.h"

namespace Tovel::Prefabs {

Engine::Template BurstTemplate(std::string name, const BurstLook& look) {
    // The look is captured by copy because the template runs this later, when the caller's object
    // may be gone.
    return Engine::Template(std::move(name), [look](Engine::GameObject& root) {
        root.GetTransform().SetLocalPosition(look.localPosition);
        auto& particles = root.AddComponent<Engine::ParticleSystemComponent>(false);
        Engine::ParticleSystem& system = particles.GetParticleSystem();
        system.main.duration = look.duration;
        system.main.loop = false;
        system.main.startSpeed = look.speed;
        system.main.startLifetime = look.lifetime;
        system.main.startSize = look.size;
        system.main.startColor = look.color;
        system.main.gravityModifier = look.gravity;
        // With no steady rate, the burst at time 0 is the sole source: a count of 16 gives sixteen
        // particles at once.
        system.emission.rateOverTime = 0.0f;
        system.emission.bursts.push_back({0.0f, look.count});
    });
}

} // namespace Tovel::Prefabs
