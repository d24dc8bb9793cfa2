#pragma once

#include "engine/core/template.h"
#include "game/data/level_asset.h"

#include <filesystem>

namespace Tovel::Prefabs {

// The world's level, built from the layout its asset names (content/levels/<layout>.json).
// Instantiating it builds the whole world; the level's own components then initialise it when
// the game manager announces that the level is loaded.
Engine::Template LevelTemplate(const LevelAsset& level, const std::filesystem::path& contentDir);

} // namespace Tovel::Prefabs
