/*
 * Defines the kinds of collectible with the names that data files use for them, and a plain record
 * describing one collectible.
 */
#pragma once

#include "game/data/enum_names.h"
#include "game/data/sprite_description.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tovel {

enum class CollectibleType : std::int32_t {
    BROKELYN = 0,
    NEVYORK = 1,
    LASVEGAS = 2,
    MIAMI = 3,
};

inline constexpr std::array<EnumEntry<CollectibleType>, 4> kCollectibleTypeNames{{
    {"BROKELYN", CollectibleType::BROKELYN},
    {"NEVYORK", CollectibleType::NEVYORK},
    {"LASVEGAS", CollectibleType::LASVEGAS},
    {"MIAMI", CollectibleType::MIAMI},
}};
// The argument only selects this overload by its type and its value is ignored, so ParseEnumName
// and EnumName can pass E{}.
constexpr std::span<const EnumEntry<CollectibleType>> EnumEntries(CollectibleType) {
    return kCollectibleTypeNames;
}

struct CollectibleAchievementAsset {
    CollectibleType type = CollectibleType::BROKELYN;
    // Name of the collectible's model.
    std::string collectible;
    SpriteDescription Icon;
    std::string description;
};

} // namespace Tovel
