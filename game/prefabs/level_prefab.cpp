#include "game/prefabs/level_prefab.h"

namespace Tovel::Prefabs {

// Until the world builder lands: the level's root, named after its layout, and nothing in it.
Engine::Template LevelTemplate(const LevelAsset& level,
                               const std::filesystem::path& /*contentDir*/) {
    return Engine::Template(level.layout, [](Engine::GameObject&) {});
}

} // namespace Tovel::Prefabs
