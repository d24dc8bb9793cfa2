#pragma once

#include "engine/math/color.h"
#include "engine/render/render_ids.h"

namespace Tovel::Engine {

// How a surface is shaded. Shared by many draws; draws of the same mesh and material batch
// into one draw call, so keep materials few and vary per-draw looks with RendererProperties.
struct Material {
    Color baseColor = Color::White();
    // Multiplies the base colour; none draws the base colour (times vertex colours) alone.
    SpriteId texture;
    // Unlit surfaces ignore the light and shadows (effects, markers).
    bool lit = true;
    // Transparent surfaces blend, do not write depth, cast no shadow and draw after the opaque
    // ones, farthest first.
    bool transparent = false;

    bool operator==(const Material&) const = default;
};

// Per-draw look on top of the material (a plant's growth tint, a selected outfit's hue).
struct RendererProperties {
    Color tint = Color::White();
    // Turns of the colour wheel added to the final colour's hue (0.5 = opposite hue).
    float hueShift = 0.0f;

    bool operator==(const RendererProperties&) const = default;
};

} // namespace Tovel::Engine
