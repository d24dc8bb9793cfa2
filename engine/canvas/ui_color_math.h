#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/render_frame.h"

namespace Tovel::Engine {

// The interface effects a vertex carries (see OverlayVertex uv1..uv3). The defaults change
// nothing.
struct UiEffect {
    Color outlineColor = Color::Black();
    float outlineAmount = 0.0f; // 0..1
    float grayscale = 0.0f;     // 0..1
    float hueShift = 0.0f;      // turns: 0.5 is half way round the colour wheel
    float saturation = 1.0f;    // factor
    float value = 1.0f;         // factor

    // Writes the effect into the vertex's channels, and reads it back.
    void WriteTo(OverlayVertex& vertex) const;
    static UiEffect ReadFrom(const OverlayVertex& vertex);
};

// The CPU reference of the overlay shader's colour maths, step by step:
//   c = vertex colour x texture sample
//   outline: c.rgb moves towards the outline colour by amount x (1 - brightest texture channel)
//   hue: c.rgb turns about the grey axis by hueShift turns (brightness kept)
//   saturation: c.rgb = mix(luma, c.rgb, saturation)
//   value: c.rgb *= value
//   grey-scale: c.rgb = mix(c.rgb, luma, grayscale)
//   clamped to 0..1; alpha is vertex alpha x texture alpha throughout.
// luma = 0.299 r + 0.587 g + 0.114 b. Grey-scale 0, hue 0, saturation 1, value 1 and outline 0
// leave the colour unchanged.
namespace UiColorMath {

Color Apply(Color texture, Color vertex, const UiEffect& effect);
float Luma(Color c);

} // namespace UiColorMath

} // namespace Tovel::Engine
