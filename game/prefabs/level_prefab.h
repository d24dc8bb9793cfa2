#pragma once

#include "engine/core/template.h"
#include "game/data/game_assets.h"
#include "game/data/level_asset.h"
#include "game/world/level_layout.h"

#include <filesystem>

namespace Tovel::Prefabs {

// Layers of the world's objects (engine/physics/layer_mask.h names them).
inline constexpr int GroundLayer = 7;
inline constexpr int WallLayer = 8;
inline constexpr int PlantLayer = 10;
inline constexpr int TriggerLayer = 11;
inline constexpr int PlayerTriggerLayer = 6;

// One item of scenery in the world's palette: a tree, a rock, a fence or a path by its model
// name, else a bed of soil. `index` (its place in the layout) turns each rock its own way.
void BuildDecor(Engine::GameObject& object, const LayoutDecor& decor, const LayoutPalette& palette,
                std::size_t index);

// The layout of a level asset, content/levels/<layout>.json, checked against the level's first
// hose reach (and, given the registry, its references to currencies and trades); one that cannot
// be used is logged and gives a bare ground without plants, so the world still loads.
LevelLayout LoadLayoutOf(const LevelAsset& levelAsset, const std::filesystem::path& contentDir,
                         const GameAssets* registry = nullptr);

// The world of a level asset, from its layout (read now, as LoadLayoutOf does): the Level with the
// asset's tuning values and upgrades, the ground, walls, obstacles and decor, the plant field
// under its PlantManager, the water source with its nozzle, hose and refill zone, the task spots
// and trading posts, and the floating-feedback spawners. The asset must outlive the template.
Engine::Template LevelTemplate(const LevelAsset& levelAsset,
                               const std::filesystem::path& contentDir);

// The same from a layout already read (tests, benchmarks).
Engine::Template LevelTemplate(const LevelAsset& levelAsset, LevelLayout layout);

} // namespace Tovel::Prefabs
