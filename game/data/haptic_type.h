/*
 * Numbers the haptics from 0 to 9 and pairs each value with its text name, so generic code that
 * knows only the enum type can reach the table through an overload.
 */
#pragma once

#include "game/data/enum_names.h"

#include <array>
#include <cstdint>

namespace Tovel {

// The fixed set of haptics the platform can play, used by value in the configuration.
enum class HapticType : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

inline constexpr std::array<EnumEntry<HapticType>, 10> kHapticTypeNames{{
    {"Selection", HapticType::Selection},
    {"Success", HapticType::Success},
    {"Warning", HapticType::Warning},
    {"Failure", HapticType::Failure},
    {"LightImpact", HapticType::LightImpact},
    {"MediumImpact", HapticType::MediumImpact},
    {"HeavyImpact", HapticType::HeavyImpact},
    {"RigidImpact", HapticType::RigidImpact},
    {"SoftImpact", HapticType::SoftImpact},
    {"None", HapticType::None},
}};
// The argument's value is ignored: its type alone selects this overload. The returned span stays
// valid because the table has static storage.
constexpr std::span<const EnumEntry<HapticType>> EnumEntries(HapticType) {
    return kHapticTypeNames;
}

} // namespace Tovel
