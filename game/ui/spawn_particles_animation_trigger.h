#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

#include <vector>

namespace Tovel::UI {

// Spawns particle effects at authored places when an animation clip asks: the animator on the
// same object raises the event key "PlayParticles N" (N the entry's index).
class SpawnParticlesAnimationTrigger final : public Engine::Component {
public:
    struct ParticlesToSpawn {
        Engine::Template particlesTemplate;
        Engine::Handle<Engine::GameObject> positionTransform;
    };

    std::vector<ParticlesToSpawn> m_particles;

    // A copy of entry `index`'s template at its place's world position and rotation; null (and
    // a warning) for an index out of range, an empty template or a place that is gone.
    Engine::GameObject* PlayParticles(int index);

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Connection m_animatorEvents;
};

} // namespace Tovel::UI
