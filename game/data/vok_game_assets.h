#pragma once

#include "game/data/buff.h"
#include "game/data/enum_names.h"
#include "game/data/sprite_description.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovel {

inline constexpr std::array<EnumEntry<BuffType>, 2> kBuffTypeNames{{
    {"Money", BuffType::Money},
    {"Task", BuffType::Task},
}};
constexpr std::span<const EnumEntry<BuffType>> EnumEntries(BuffType) {
    return kBuffTypeNames;
}

struct BuffAsset {
    BuffType type = BuffType::Money;
    std::string name;
    SpriteDescription sprite;
    SpriteDescription outlineSprite;
};

// The buff descriptions, looked up by type once initialised.
// Not copyable: the dictionary points into the list.
struct VokGameAssets {
    VokGameAssets() = default;
    VokGameAssets(const VokGameAssets&) = delete;
    VokGameAssets& operator=(const VokGameAssets&) = delete;
    VokGameAssets(VokGameAssets&&) = default;
    VokGameAssets& operator=(VokGameAssets&&) = default;

    std::vector<BuffAsset> buffAssetList;
    std::map<BuffType, const BuffAsset*> buffAssetDictionary;

    // Rebuilds buffAssetDictionary; a later buff of the same type wins.
    void Initialize();
    const BuffAsset* GetBuffAsset(BuffType type) const;
};

} // namespace Tovel
