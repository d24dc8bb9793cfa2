#pragma once

#include "engine/core/call_registry.h"
#include "engine/math/color.h"
#include "game/data/button_color_preset.h"
#include "game/data/collectible_achievement_asset.h"
#include "game/data/currency_asset.h"
#include "game/data/level_asset.h"
#include "game/data/plant_visual_description.h"
#include "game/data/trade_asset.h"
#include "game/data/unlockable_content.h"
#include "game/data/upgrade_asset.h"
#include "game/data/vok_game_assets.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel {

// The registry of everything the game builds or looks up by name. It owns every asset; the
// pointers it hands out stay valid for its whole life, and it can be neither copied nor moved.
// Templates, sprites, sounds and models are named here and built elsewhere.
class GameAssets {
public:
    using CurrencyDictionary = std::map<std::string, const CurrencyAsset*, std::less<>>;
    using PlantVisualsByCategory =
        std::map<PlantVisualCategory, std::vector<const PlantVisualDescription*>>;

    GameAssets() = default;
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

    std::string audioMixer;
    // Operations of the registry called by name at the end of Initialize.
    std::vector<std::string> initializeFunctions;

private:
    friend class GameAssetsLoader;
    // The worlds, by world index.
    std::vector<std::unique_ptr<LevelAsset>> gameLevels;
    // Layout names; authored, not read.
    std::vector<std::string> captureLevels;

public:
    // Names of the floating-number feedback templates.
    std::string feedbackPlus;
    std::string feedbackOutOfWater;
    std::string feedbackNewWorld;
    std::string feedbackCurrency;
    // Colours by Rarity; authored, not read.
    std::vector<Engine::Color> rarityPrimaryColorArray;
    std::vector<Engine::Color> raritySecondaryColorArray;
    std::vector<Engine::Color> rarityLightColorArray;
    std::vector<Engine::Color> minimapWaterColorArray;
    // Built by Initialize.
    CurrencyDictionary currencyAssetDictionary;
    std::map<CollectibleType, const CollectibleAchievementAsset*>
        collectibleAchievementAssetDictionary;
    std::vector<std::unique_ptr<PlantVisualDescription>> plantVisuals;

private:
    PlantVisualsByCategory m_plantVisualsByCategory;

public:
    std::vector<std::unique_ptr<CurrencyAsset>> mainCurrencyAssetList;
    std::vector<std::unique_ptr<CurrencyAsset>> secondaryCurrencyAssetList;
    // One entry per UnlockableContentType, indexed by its value; empty when that type's content
    // failed to load.
    std::array<std::unique_ptr<UnlockableContentInfo>, kUnlockableContentTypeCount>
        unlockableContentInfoArray;
    std::vector<CollectibleAchievementAsset> collectibleAchievementAssetList;
    std::string tutorialManagerTemplate;
    std::string btnUpgradeTutoGO;
    std::vector<std::string> possibleQuests;
    std::vector<std::unique_ptr<ButtonColorPreset>> buttonColorPresets;
    std::map<std::string, const ButtonColorPreset*, std::less<>> buttonColorPresetDictionary;
    VokGameAssets vokGameAssets;
    // The upgrades and trades that levels and trading posts name; looked up by name.
    std::vector<std::unique_ptr<UpgradeAsset>> upgradeAssets;
    std::vector<std::unique_ptr<TradeAsset>> tradeAssets;

    // Builds the lookup dictionaries, then calls the operations named in initializeFunctions.
    void Initialize();
    // Initialises the buff registry; offered to initializeFunctions.
    void InitializeVok();
    // The operations initializeFunctions may name.
    static const Engine::CallRegistry<GameAssets>& GetCallRegistry();

    const std::vector<std::unique_ptr<LevelAsset>>& levels() const { return gameLevels; }
    void AddLevel(std::unique_ptr<LevelAsset> level) { gameLevels.push_back(std::move(level)); }
    // The world of that index; nothing when out of range or unusable.
    const LevelAsset* GetLevel(std::int64_t worldIndex) const;
    // The first world that can be loaded; nothing when none can.
    std::optional<std::int32_t> FirstUsableLevel() const;
    // The visual of that index; nothing when out of range or unusable.
    const PlantVisualDescription* GetPlantVisual(std::int64_t index) const;
    const PlantVisualsByCategory& plantVisualsByCategory() const {
        return m_plantVisualsByCategory;
    }
    // Position of a visual in plantVisuals; -1 when it is not one of them.
    std::int32_t IndexOfPlantVisual(const PlantVisualDescription* visual) const;

    // The currency of that name; nothing when unknown.
    const CurrencyAsset* GetCurrencyAsset(std::string_view currencyName) const;
    const UpgradeAsset* GetUpgradeAsset(std::string_view upgradeName) const;
    const TradeAsset* GetTradeAsset(std::string_view tradeName) const;
    const ButtonColorPreset* GetButtonColorPreset(std::string_view presetName) const;
    // Nothing when that type failed to load.
    const UnlockableContentInfo* GetUnlockableContentInfo(UnlockableContentType type) const;

private:
    // Main currencies, then secondary ones: a later asset of the same name replaces an earlier.
    void BuildCurrencyDictionary();
    void BuildUpgradeAndTradeDictionaries();

    std::map<std::string, const UpgradeAsset*, std::less<>> m_upgradeAssetDictionary;
    std::map<std::string, const TradeAsset*, std::less<>> m_tradeAssetDictionary;
};

} // namespace Tovel
