#pragma once

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/vector.h"
#include "game/data/singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// Named one-shot particle effects of the scene (tasks' done effects, behaviour-tree nodes).
class FxSpawner : public Singleton<FxSpawner> {
public:
    std::vector<std::string> keys;
    // Parallel to keys: templates whose root carries a particle system.
    std::vector<Engine::Template> effects;

    static bool activated() { return Instance() != nullptr; }
    // Plays the effect named `key` at `position`, under `transformSpawn` (the spawner without
    // one); it destroys itself when it stops. Nothing without a spawner or for an unknown key.
    static void PlayEffect(std::string_view key, Engine::Vector3 position,
                           Engine::GameObject* transformSpawn);
};

} // namespace Tovel
