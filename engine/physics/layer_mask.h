#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Tovel::Engine {

inline constexpr int kLayerCount = 32;

// A set of physics layers as a bit field (bit n = layer n). Layer names are a project-wide
// setting, so the name table is class-wide; tests that rename layers call ResetLayerNames().
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask FromLayer(int layer) {
        return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u};
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }

    // Layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, empty when the layer is unnamed or out of range.
    static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (an empty name clears it). False when the layer is out of range or the name
    // belongs to another layer already.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the built-in table: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
    // 3 "Player", 4 "Water", 5 "UI", 6 "PlayerTrigger", 7 "Ground", 8 "Wall", 9 "Character",
    // 10 "Plant", 11 "Trigger", 12 "Shop" (seen only by the shop's preview camera); the rest
    // unnamed.
    static void ResetLayerNames();

    constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
    constexpr LayerMask operator&(LayerMask o) const { return {value & o.value}; }
    constexpr LayerMask operator~() const { return {~value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace Tovel::Engine
