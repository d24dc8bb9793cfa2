#include "game/data/game_assets.h"

#include "game/data/reflection_helper.h"

namespace Tovel {

namespace {

template <typename Map>
auto FindIn(const Map& map, std::string_view name) -> typename Map::mapped_type {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

} // namespace

void GameAssets::Initialize() {
    BuildCurrencyDictionary();

    collectibleAchievementAssetDictionary.clear();
    for (const CollectibleAchievementAsset& collectible : collectibleAchievementAssetList) {
        collectibleAchievementAssetDictionary[collectible.type] = &collectible;
    }

    // Not cleared first: presets added earlier stay reachable.
    for (const auto& preset : buttonColorPresets) {
        buttonColorPresetDictionary[preset->name] = preset.get();
    }

    m_plantVisualsByCategory = {};
    for (const auto& visual : plantVisuals) {
        m_plantVisualsByCategory[visual->category].push_back(visual.get());
    }

    BuildUpgradeAndTradeDictionaries();

    ReflectionHelper::CallReflectionFunctions(*this, initializeFunctions);
}

void GameAssets::InitializeVok() {
    vokGameAssets.Initialize();
}

const Engine::CallRegistry<GameAssets>& GameAssets::GetCallRegistry() {
    static const Engine::CallRegistry<GameAssets> calls = [] {
        Engine::CallRegistry<GameAssets> registry;
        registry.Register("InitializeVok", &GameAssets::InitializeVok);
        return registry;
    }();
    return calls;
}

const LevelAsset* GameAssets::GetLevel(std::size_t worldIndex) const {
    return worldIndex < gameLevels.size() ? gameLevels[worldIndex].get() : nullptr;
}

std::int32_t GameAssets::IndexOfPlantVisual(const PlantVisualDescription* visual) const {
    for (std::size_t i = 0; i < plantVisuals.size(); ++i) {
        if (plantVisuals[i].get() == visual) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

const CurrencyAsset* GameAssets::GetCurrencyAsset(std::string_view currencyName) const {
    return FindIn(currencyAssetDictionary, currencyName);
}

const UpgradeAsset* GameAssets::GetUpgradeAsset(std::string_view upgradeName) const {
    return FindIn(m_upgradeAssetDictionary, upgradeName);
}

const TradeAsset* GameAssets::GetTradeAsset(std::string_view tradeName) const {
    return FindIn(m_tradeAssetDictionary, tradeName);
}

const ButtonColorPreset* GameAssets::GetButtonColorPreset(std::string_view presetName) const {
    return FindIn(buttonColorPresetDictionary, presetName);
}

const UnlockableContentInfo*
GameAssets::GetUnlockableContentInfo(UnlockableContentType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < unlockableContentInfoArray.size() ? unlockableContentInfoArray[index].get()
                                                     : nullptr;
}

void GameAssets::BuildCurrencyDictionary() {
    currencyAssetDictionary.clear();
    for (const auto* list : {&mainCurrencyAssetList, &secondaryCurrencyAssetList}) {
        for (const auto& currency : *list) {
            currencyAssetDictionary[currency->name] = currency.get();
        }
    }
}

void GameAssets::BuildUpgradeAndTradeDictionaries() {
    m_upgradeAssetDictionary.clear();
    for (const auto& upgrade : upgradeAssets) {
        m_upgradeAssetDictionary[upgrade->name] = upgrade.get();
    }
    m_tradeAssetDictionary.clear();
    for (const auto& trade : tradeAssets) {
        m_tradeAssetDictionary[trade->name] = trade.get();
    }
}

} // namespace Tovel
