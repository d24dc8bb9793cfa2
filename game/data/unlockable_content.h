#pragma once

#include "game/data/enum_names.h"
#include "game/data/sprite_description.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovel {

struct CurrencyAsset;

enum class UnlockableContentType : std::int32_t {
    CHARACTER_SKIN = 0,
    HAIRCUT = 1,
    ACCESSORIES = 2,
};
inline constexpr std::size_t kUnlockableContentTypeCount = 3;

enum class UnlockableContentInstantiationType : std::int32_t {
    ON_CHARACTER = 0,
    FREE_ITEM = 1,
    FX = 2,
};

enum class Rarity : std::int32_t {
    Common = 0,
    Rare = 1,
    Epic = 2,
    Legendary = 3,
};

// How a content is obtained; only Shop contents take part in the shop's random unlock.
enum class ClaimType : std::int32_t {
    Shop = 0,
    RV = 1,
    Tournament = 2,
    Mission = 3,
    Premium = 4,
    VIP = 5,
    Weekly = 6,
    WinPanel = 7,
    COUNT = 8,
};

enum class UnlockFromCity : std::int32_t {
    Brokelin = 0,
    NewVork = 1,
    LasVagos = 2,
    MiamiVicity = 3,
};

inline constexpr std::array<EnumEntry<UnlockableContentType>, 3> kUnlockableContentTypeNames{{
    {"CHARACTER_SKIN", UnlockableContentType::CHARACTER_SKIN},
    {"HAIRCUT", UnlockableContentType::HAIRCUT},
    {"ACCESSORIES", UnlockableContentType::ACCESSORIES},
}};
constexpr std::span<const EnumEntry<UnlockableContentType>> EnumEntries(UnlockableContentType) {
    return kUnlockableContentTypeNames;
}
inline constexpr std::array<EnumEntry<UnlockableContentInstantiationType>, 3>
    kUnlockableContentInstantiationTypeNames{{
        {"ON_CHARACTER", UnlockableContentInstantiationType::ON_CHARACTER},
        {"FREE_ITEM", UnlockableContentInstantiationType::FREE_ITEM},
        {"FX", UnlockableContentInstantiationType::FX},
    }};
constexpr std::span<const EnumEntry<UnlockableContentInstantiationType>>
EnumEntries(UnlockableContentInstantiationType) {
    return kUnlockableContentInstantiationTypeNames;
}
inline constexpr std::array<EnumEntry<Rarity>, 4> kRarityNames{{
    {"Common", Rarity::Common},
    {"Rare", Rarity::Rare},
    {"Epic", Rarity::Epic},
    {"Legendary", Rarity::Legendary},
}};
constexpr std::span<const EnumEntry<Rarity>> EnumEntries(Rarity) {
    return kRarityNames;
}
inline constexpr std::array<EnumEntry<ClaimType>, 9> kClaimTypeNames{{
    {"Shop", ClaimType::Shop},
    {"RV", ClaimType::RV},
    {"Tournament", ClaimType::Tournament},
    {"Mission", ClaimType::Mission},
    {"Premium", ClaimType::Premium},
    {"VIP", ClaimType::VIP},
    {"Weekly", ClaimType::Weekly},
    {"WinPanel", ClaimType::WinPanel},
    {"COUNT", ClaimType::COUNT},
}};
constexpr std::span<const EnumEntry<ClaimType>> EnumEntries(ClaimType) {
    return kClaimTypeNames;
}
inline constexpr std::array<EnumEntry<UnlockFromCity>, 4> kUnlockFromCityNames{{
    {"Brokelin", UnlockFromCity::Brokelin},
    {"NewVork", UnlockFromCity::NewVork},
    {"LasVagos", UnlockFromCity::LasVagos},
    {"MiamiVicity", UnlockFromCity::MiamiVicity},
}};
constexpr std::span<const EnumEntry<UnlockFromCity>> EnumEntries(UnlockFromCity) {
    return kUnlockFromCityNames;
}

// One outfit, haircut or accessory.
struct UnlockableContent {
    std::string name;
    // False when the authored asset was bad: it keeps its place, so the indices saved for the
    // assets after it stay right, and nothing uses it.
    bool usable = true;
    std::string displayName;
    // Position in the owning info's unlockableContentArray; the loader keeps them equal.
    std::int32_t index = 0;
    // Set from the owning info when loaded.
    UnlockableContentType unlockableContentType = UnlockableContentType::CHARACTER_SKIN;
    Rarity rarity = Rarity::Common;
    ClaimType claimType = ClaimType::Shop;
    UnlockFromCity unlockFromCity = UnlockFromCity::Brokelin;
    // Rewarded videos that unlock the content; 0 or less means none.
    std::int32_t itemRVCountPrice = 0;
    std::uint64_t price = 0;
    const CurrencyAsset* priceCurrency = nullptr;
    SpriteDescription icon;
    SpriteDescription iconOutline;
    // Name of the visual put on the character or in the preview.
    std::string contentToLoad;
    // What the player does to earn a mission item, shown while it is tried on; empty gives the
    // collection's general wording.
    std::string missionDetail;
};

// All contents of one type. Index 0 is the default content that every player owns.
struct UnlockableContentInfo {
    std::string name;
    UnlockableContentType unlockableContentType = UnlockableContentType::CHARACTER_SKIN;
    UnlockableContentInstantiationType unlockableContentInstantiationType =
        UnlockableContentInstantiationType::ON_CHARACTER;
    SpriteDescription tabIcon;
    std::vector<std::unique_ptr<UnlockableContent>> unlockableContentArray;
    const CurrencyAsset* priceCurrency = nullptr;
    // Price of the shop's random unlock while only the default is owned, and afterwards.
    std::int32_t firstBuyPrice = 0;
    std::int32_t classicBuyPrice = 0;
};

} // namespace Tovel
