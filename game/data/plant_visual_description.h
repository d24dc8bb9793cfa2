#pragma once

#include "engine/math/color.h"
#include "game/data/enum_names.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tovel {

// Plant kinds as flags; the registry groups visuals by their exact value.
enum class PlantVisualCategory : std::int32_t {
    None = 0,
    Flower = 1,
    Fruit = 2,
    Shrub = 4,
    Tree = 8,
};

inline constexpr std::array<EnumEntry<PlantVisualCategory>, 5> kPlantVisualCategoryNames{{
    {"None", PlantVisualCategory::None},
    {"Flower", PlantVisualCategory::Flower},
    {"Fruit", PlantVisualCategory::Fruit},
    {"Shrub", PlantVisualCategory::Shrub},
    {"Tree", PlantVisualCategory::Tree},
}};
constexpr std::span<const EnumEntry<PlantVisualCategory>> EnumEntries(PlantVisualCategory) {
    return kPlantVisualCategoryNames;
}

// What a plant looks like: the procedural model it is built from and its colours.
struct PlantVisualDescription {
    std::string name;
    // False when the authored asset was bad: it keeps its place, so the indices saved for the
    // assets after it stay right, and nothing uses it.
    bool usable = true;
    PlantVisualCategory category = PlantVisualCategory::None;
    // Name of the procedural plant model ("daisy", "bush", ...).
    std::string model;
    Engine::Color growthColor = Engine::Color::Green();
    Engine::Color bloomColor = Engine::Color::White();
};

} // namespace Tovel
