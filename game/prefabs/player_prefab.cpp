#include "game/prefabs/player_prefab.h"

namespace Tovel::Prefabs {

// Until the character lands: the player's root object with nothing on it.
Engine::Template PlayerTemplate(const std::filesystem::path& /*contentDir*/) {
    return Engine::Template("Player", [](Engine::GameObject&) {});
}

Engine::Component* PlayerCharacter(const Engine::GameObject& /*playerRoot*/) {
    return nullptr;
}

} // namespace Tovel::Prefabs
