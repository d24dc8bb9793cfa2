/*
 * Lists the routes a currency animation can take and ties each to the text that names it in data.
 */
#pragma once

#include "game/data/enum_names.h"

#include <array>
#include <cstdint>

namespace Tovel {

// How paid currency travels between the world, the characters and the counters.
enum class CurrencyAnimation : std::int32_t {
    None = 0,
    WorldAndUI = 1,
    WorldAndCharacter = 2,
    WorldAndCharacterStack = 3,
    CharacterAndUI = 4,
    CharacterStackAndUI = 5,
};

// The size is written out, so a new enumerator needs both a row and a larger count here; without a
// row ParseEnumName cannot find it and EnumName returns an empty name.
inline constexpr std::array<EnumEntry<CurrencyAnimation>, 6> kCurrencyAnimationNames{{
    {"None", CurrencyAnimation::None},
    {"WorldAndUI", CurrencyAnimation::WorldAndUI},
    {"WorldAndCharacter", CurrencyAnimation::WorldAndCharacter},
    {"WorldAndCharacterStack", CurrencyAnimation::WorldAndCharacterStack},
    {"CharacterAndUI", CurrencyAnimation::CharacterAndUI},
    {"CharacterStackAndUI", CurrencyAnimation::CharacterStackAndUI},
}};
constexpr std::span<const EnumEntry<CurrencyAnimation>> EnumEntries(CurrencyAnimation) {
    return kCurrencyAnimationNames;
}

} // namespace Tovel
