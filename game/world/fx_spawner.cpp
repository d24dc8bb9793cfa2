/*
 * Finds a particle template by its name in two parallel lists and plays it once under the given
 * parent.
 */
#include "game/world/fx_spawner.h"

#include "engine/core/engine.h"
#include "engine/particles/particle_system_component.h"

#include <algorithm>

namespace Tovel {

void FxSpawner::PlayEffect(std::string_view key, Engine::Vector3 position,
                           Engine::GameObject* transformSpawn) {
    FxSpawner* spawner = Instance();
    if (spawner == nullptr) {
        return;
    }
    const auto found = std::find(spawner->keys.begin(), spawner->keys.end(), key);
    const auto index = static_cast<std::size_t>(found - spawner->keys.begin());
    // The second test covers a key with no effect beside it: with three keys and two effects, the
    // third key gives index 2 and is ignored. For a repeated key the first entry wins.
    if (found == spawner->keys.end() || index >= spawner->effects.size()) {
        return;
    }
    Engine::GameObject& effect = spawner->GetEngine().Instantiate(
        spawner->effects[index],
        transformSpawn != nullptr ? transformSpawn : &spawner->GetGameObject());
    effect.GetTransform().SetPosition(position);
    if (auto* particles = effect.GetComponent<Engine::ParticleSystemComponent>()) {
        particles->stopAction = Engine::ParticleStopAction::Destroy;
        particles->Play();
    } else {
        // With no particle system there is no stop to trigger the removal, so the object goes at
        // once.
        Engine::Destroy(effect);
    }
}

} // namespace Tovel
