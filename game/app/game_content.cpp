#include "game/app/game_content.h"

#include "game/data/game_assets_loader.h"
#include "game/prefabs/level_prefab.h"

#include <algorithm>

namespace Tovel {

namespace {

// What the game cannot start without, or empty.
std::string MissingContent(const GameAssets& assets) {
    // Blooms pay it and the money bar shows it first.
    if (assets.GetCurrencyAsset("Soft") == nullptr) {
        return "currency \"Soft\" (" + std::string(GameAssetsLoader::CurrenciesFile) + ")";
    }
    // Bad worlds and visuals keep their place, marked unusable: the game needs a usable one.
    if (!assets.FirstUsableLevel()) {
        return "level (" + std::string(GameAssetsLoader::LevelsFile) + ", gameLevels)";
    }
    // Every plant of a field shows one.
    if (std::none_of(assets.plantVisuals.begin(), assets.plantVisuals.end(),
                     [](const auto& visual) { return visual->usable; })) {
        return "plant visual (" + std::string(GameAssetsLoader::PlantsFile) + ", plantVisuals)";
    }
    for (const EnumEntry<UnlockableContentType>& type : kUnlockableContentTypeNames) {
        if (assets.GetUnlockableContentInfo(type.value) == nullptr) {
            return "info of type " + std::string(type.name) + " (" +
                   std::string(GameAssetsLoader::ContentsFile) + ", unlockableContentInfoArray)";
        }
    }
    return {};
}

} // namespace

GameContentResult LoadGameContent(const std::filesystem::path& folder) {
    GameContentResult result;
    GameContent& content = result.content;
    content.config = GameConfig::LoadFromFile(folder / GameConfig::FilePath);
    content.assets = GameAssetsLoader::Load(folder);
    if (const std::string missing = MissingContent(*content.assets); !missing.empty()) {
        result.error = "the content folder " + folder.string() + " has no valid " + missing +
                       " (give another with --content DIR)";
        return result;
    }
    for (const std::unique_ptr<LevelAsset>& level : content.assets->levels()) {
        // An unusable world is never loaded, and may lack its hose upgrades.
        if (level->usable && !content.layouts.contains(level->layout)) {
            content.layouts.emplace(level->layout, Prefabs::LoadLayoutOf(*level, folder));
        }
    }
    return result;
}

} // namespace Tovel
