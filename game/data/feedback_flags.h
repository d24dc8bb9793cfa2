/*
 * Provides a small bit set for currency feedback, with operators that work on the unsigned value
 * and a name table for the single flags.
 */
#pragma once

#include "game/data/enum_names.h"

#include <array>
#include <cstdint>

namespace Tovel {

// The feedback a currency change plays; flags combine with |.
enum class FeedbackFlags : std::uint32_t {
    None = 0,
    Haptic = 1,
    Sound = 16,
};

constexpr FeedbackFlags operator|(FeedbackFlags a, FeedbackFlags b) {
    return static_cast<FeedbackFlags>(static_cast<std::uint32_t>(a) |
                                      static_cast<std::uint32_t>(b));
}
constexpr FeedbackFlags operator&(FeedbackFlags a, FeedbackFlags b) {
    return static_cast<FeedbackFlags>(static_cast<std::uint32_t>(a) &
                                      static_cast<std::uint32_t>(b));
}
constexpr FeedbackFlags& operator|=(FeedbackFlags& a, FeedbackFlags b) {
    return a = a | b;
}
// True when every flag of `flag` is set in `flags`.
constexpr bool HasFlag(FeedbackFlags flags, FeedbackFlags flag) {
    // All bits of `flag` must be present: Haptic | Sound is 17, so testing it against Sound alone
    // gives 16 & 17 = 16 and the answer is false. Testing for None is true for any `flags`.
    return (flags & flag) == flag;
}

inline constexpr std::array<EnumEntry<FeedbackFlags>, 3> kFeedbackFlagsNames{{
    {"None", FeedbackFlags::None},
    {"Haptic", FeedbackFlags::Haptic},
    {"Sound", FeedbackFlags::Sound},
}};
constexpr std::span<const EnumEntry<FeedbackFlags>> EnumEntries(FeedbackFlags) {
    return kFeedbackFlagsNames;
}

} // namespace Tovel
