/*
 * Builds the lookup tables of the asset registry and answers queries from them. Initialize indexes
 * the owning lists by name, type or category, then runs the operations named in the data. The
 * tables hold plain pointers into those lists, so an indexed asset must not be removed while its
 * table is in use. Name lookups return null for an unknown name, and positional lookups also
 * return null for an asset marked unusable.
 */
#include "game/data/game_assets.h"

#include "game/data/reflection_helper.h"

namespace Tovel {

namespace {

// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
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
        // These assets are stored by value, so the list must not grow after this point: a
        // reallocation would leave the pointers dangling. For a repeated type the last entry wins.
        collectibleAchievementAssetDictionary[collectible.type] = &collectible;
    }

    // Not cleared first: presets added earlier stay reachable.
    for (const auto& preset : buttonColorPresets) {
        buttonColorPresetDictionary[preset->name] = preset.get();
    }

    m_plantVisualsByCategory = {};
    for (const auto& visual : plantVisuals) {
        if (visual->usable) {
            // The key is the whole category value, so a visual with two flags is filed once under
            // their combination and not under each flag.
            m_plantVisualsByCategory[visual->category].push_back(visual.get());
        }
    }

    BuildUpgradeAndTradeDictionaries();

    // Runs last so that the named operations find the dictionaries already filled.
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

namespace {

// The usable asset at that position of a list that keeps the places of bad ones.
template <typename T>
const T* UsableAt(const std::vector<std::unique_ptr<T>>& list, std::int64_t index) {
    // The sign is tested first because a negative index cast to unsigned would become a huge
    // number. Entries must not be null, as `usable` is read without a check.
    if (index < 0 || static_cast<std::uint64_t>(index) >= list.size()) {
        return nullptr;
    }
    const T* asset = list[static_cast<std::size_t>(index)].get();
    return asset->usable ? asset : nullptr;
}

} // namespace

const LevelAsset* GameAssets::GetLevel(std::int64_t worldIndex) const {
    return UsableAt(gameLevels, worldIndex);
}

std::optional<std::int32_t> GameAssets::FirstUsableLevel() const {
    for (std::size_t i = 0; i < gameLevels.size(); ++i) {
        if (gameLevels[i]->usable) {
            return static_cast<std::int32_t>(i);
        }
    }
    return std::nullopt;
}

const PlantVisualDescription* GameAssets::GetPlantVisual(std::int64_t index) const {
    return UsableAt(plantVisuals, index);
}

std::int32_t GameAssets::IndexOfPlantVisual(const PlantVisualDescription* visual) const {
    for (std::size_t i = 0; i < plantVisuals.size(); ++i) {
        // Compares addresses, not contents, so a copy of a listed visual gives -1 while an
        // unusable listed one still gives its position.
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
    // A negative type turns into a huge index here and so falls out of range.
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
    // Cleared and refilled in full, so it can be called again after each addition, as the loader
    // does.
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
