#include "game/app/game_content.h"

#include "engine/core/log.h"
#include "game/data/game_assets_loader.h"
#include "game/prefabs/level_prefab.h"
#include "game/prefabs/plant_visual_prefab.h"
#include "game/prefabs/skin_prefab.h"
#include "game/ui/button_type_asset.h"
#include "game/ui/icon_library.h"

#include <algorithm>
#include <span>
#include <string_view>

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

// Buttons find their colours by the style's name; a style without its preset is drawn plain.
void ReportMissingButtonPresets(const GameAssets& assets, const std::filesystem::path& folder) {
    // The registry is not initialised yet, so its dictionary is still empty.
    for (const auto& style : UI::kButtonColorPresetNames) {
        if (std::none_of(assets.buttonColorPresets.begin(), assets.buttonColorPresets.end(),
                         [&](const auto& preset) { return preset->name == style.name; })) {
            Engine::Log::Error((folder / GameAssetsLoader::ButtonPresetsFile).string() +
                               ": buttonColorPresets: no preset \"" + std::string(style.name) +
                               "\" (buttons of that style are drawn plain)");
        }
    }
}

// The names the game's icons, plants and figures are built from.
LookNames GameLookNames() {
    LookNames looks;
    looks.icon = &UI::IconLibrary::IsKnown;
    looks.plantModel = &Prefabs::IsPlantModel;
    looks.content = [](UnlockableContentType type, std::string_view name) {
        if (type != UnlockableContentType::CHARACTER_SKIN) {
            return Prefabs::IsAccessory(name);
        }
        const std::span<const std::string_view> outfits = Prefabs::OutfitNames();
        return std::find(outfits.begin(), outfits.end(), name) != outfits.end();
    };
    return looks;
}

} // namespace

GameContentResult LoadGameContent(const std::filesystem::path& folder) {
    GameContentResult result;
    GameContent& content = result.content;
    content.config = GameConfig::LoadFromFile(folder / GameConfig::FilePath);
    content.assets = GameAssetsLoader::Load(folder, GameLookNames());
    // The layouts are read even then, so that one reading tells every fault.
    if (const std::string missing = MissingContent(*content.assets); !missing.empty()) {
        result.error = "the content folder " + folder.string() + " has no valid " + missing +
                       " (give another with --content DIR)";
    }
    for (const std::unique_ptr<LevelAsset>& level : content.assets->levels()) {
        // An unusable world is never loaded, and may lack its hose upgrades.
        if (level->usable && !content.layouts.contains(level->layout)) {
            content.layouts.emplace(level->layout,
                                    Prefabs::LoadLayoutOf(*level, folder, content.assets.get()));
        }
    }
    ReportMissingButtonPresets(*content.assets, folder);
    return result;
}

} // namespace Tovel
