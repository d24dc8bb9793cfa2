#pragma once

#include "game/data/button_color_preset.h"
#include "game/data/enum_names.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Tovel::UI {

// A button style: which colour preset of the registry paints it.
struct ButtonTypeAsset {
    enum class ColorPreset : std::int32_t {
        BlackVeil = 0,
        Blue = 1,
        Green = 2,
        Green_2 = 3,
        Red = 4,
        White = 5,
        Yellow = 6,
    };

    ColorPreset colorPreset = ColorPreset::BlackVeil;

    // The enumerator's name ("Green_2"), which is the preset's name in the registry.
    std::string_view colorPresetName() const;
    // The registry's preset of that name; none when the registry has none (or no registry runs).
    const ButtonColorPreset* GetColorPreset() const;
};

inline constexpr std::array<EnumEntry<ButtonTypeAsset::ColorPreset>, 7> kButtonColorPresetNames{{
    {"BlackVeil", ButtonTypeAsset::ColorPreset::BlackVeil},
    {"Blue", ButtonTypeAsset::ColorPreset::Blue},
    {"Green", ButtonTypeAsset::ColorPreset::Green},
    {"Green_2", ButtonTypeAsset::ColorPreset::Green_2},
    {"Red", ButtonTypeAsset::ColorPreset::Red},
    {"White", ButtonTypeAsset::ColorPreset::White},
    {"Yellow", ButtonTypeAsset::ColorPreset::Yellow},
}};
constexpr std::span<const EnumEntry<ButtonTypeAsset::ColorPreset>>
EnumEntries(ButtonTypeAsset::ColorPreset) {
    return kButtonColorPresetNames;
}

} // namespace Tovel::UI
