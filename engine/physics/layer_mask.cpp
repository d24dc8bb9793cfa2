/*
 * Keeps the table of layer names and turns names into layer indices and masks. Lookups and renames
 * share one table, filled with the built-in names on first use.
 */
#include "engine/physics/layer_mask.h"

#include <array>
#include <string>

namespace Tovel::Engine {

namespace {

using NameTable = std::array<std::string, kLayerCount>;

NameTable DefaultNames() {
    NameTable names;
    const char* builtIn[] = {
        "Default", "TransparentFX", "Ignore Raycast", "Player", "Water",   "UI",  "PlayerTrigger",
        "Ground",  "Wall",          "Character",      "Plant",  "Trigger", "Shop"};
    for (std::size_t i = 0; i < std::size(builtIn); ++i) {
        names[i] = builtIn[i];
    }
    return names;
}

NameTable& Names() {
    static NameTable names = DefaultNames();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) {
        return -1;
    }
    const NameTable& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    // The view points into the table and must not be kept across a rename of this layer or a
    // reset.
    return Names()[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        // "Default" and "Ground" in the built-in table give 1 | 128 = 129.
        mask = mask | FromLayer(NameToLayer(name));
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        return false;
    }
    // An empty name yields -1 here, so several layers may be unnamed.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() {
    Names() = DefaultNames();
}

} // namespace Tovel::Engine
