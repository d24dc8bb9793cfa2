#pragma once

#include <cstdint>

namespace Tovel::Engine {

// Ids handed out by RenderAssets. 0 is "none", so a default-constructed id draws nothing (a
// mesh) or draws untextured (a sprite slot).
struct MeshId {
    std::uint32_t value = 0;
    constexpr bool Valid() const { return value != 0; }
    constexpr auto operator<=>(const MeshId&) const = default;
};

struct SpriteId {
    std::uint32_t value = 0;
    constexpr bool Valid() const { return value != 0; }
    constexpr auto operator<=>(const SpriteId&) const = default;
};

} // namespace Tovel::Engine
