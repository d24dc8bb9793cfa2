#pragma once

#include "game/data/game_assets.h"
#include "game/data/game_config.h"
#include "game/world/level_layout.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Tovel {

// The authored content a run plays with, read and checked once at start, so that a fault shows
// before the first frame rather than on the way to a later world.
struct GameContent {
    GameConfig config;
    std::unique_ptr<GameAssets> assets;
    // Every level's layout, by layout name, checked against the level's hose; one that cannot be
    // used is the fallback ground.
    std::map<std::string, LevelLayout, std::less<>> layouts;
};

struct GameContentResult {
    GameContent content;
    std::string error; // why the game cannot be played with it; empty when it can
};

// Reads the configuration, the registry and every level's layout. What the game can play around
// is logged with the file and the field and replaced by a safe value; what it cannot do without
// (the soft currency, a level, a plant visual, an info for each content type) gives the error
// instead.
GameContentResult LoadGameContent(const std::filesystem::path& folder);

} // namespace Tovel
