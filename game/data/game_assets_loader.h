#pragma once

#include "game/data/game_assets.h"
#include "game/data/game_datas.h"
#include "game/data/look_names.h"
#include "game/data/shop_config.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Tovel {

// Builds the registry from the authored files of a content folder (layout in content/README.md).
// Every asset is validated as it is read: a missing field, an unknown reference or a bad number
// logs an error naming the file and the field, that asset is skipped and the rest still loads.
// With `looks`, a sprite shape, plant model or content look that the drawing code does not know
// is reported too. The registry comes back loaded but not initialised: its owner calls
// Initialize().
class GameAssetsLoader {
public:
    static constexpr std::string_view RegistryFile = "assets/registry.json";
    static constexpr std::string_view CurrenciesFile = "assets/currencies.json";
    static constexpr std::string_view UpgradesFile = "assets/upgrades.json";
    static constexpr std::string_view TradesFile = "assets/trades.json";
    static constexpr std::string_view ContentsFile = "assets/contents.json";
    static constexpr std::string_view PlantsFile = "assets/plants.json";
    static constexpr std::string_view LevelsFile = "assets/levels.json";
    static constexpr std::string_view ButtonPresetsFile = "assets/button_presets.json";
    static constexpr std::string_view ShopConfigFile = "assets/shop_config.json";
    static constexpr std::string_view GameDatasFile = "assets/game_datas.json";

    static std::unique_ptr<GameAssets> Load(const std::filesystem::path& contentDirectory,
                                            const LookNames& looks = {});
    static ShopConfig LoadShopConfig(const std::filesystem::path& contentDirectory);
    // The operation lists of the game data service; a missing file names none.
    static GameDatasFunctions LoadGameDatasFunctions(const std::filesystem::path& contentDirectory);
};

// The content folder built into this program; the game uses it unless --content names another.
inline std::filesystem::path DefaultContentDirectory() {
    return TOVEL_DEFAULT_CONTENT_DIR;
}

} // namespace Tovel
