/*
 * Packs interface effects into a vertex's spare channels and computes the resulting colour on the
 * CPU. WriteTo and ReadFrom must agree on the channel layout; Apply runs its steps in a fixed
 * order and clamps only at the end, so values in between may leave 0..1.
 */
#include "engine/canvas/ui_color_math.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

void UiEffect::WriteTo(OverlayVertex& v) const {
    v.uv1 = {outlineAmount, 0.0f, 0.0f, 0.0f};
    v.uv2 = {outlineColor.r, outlineColor.g, outlineColor.b, 0.0f};
    v.uv3 = {grayscale, hueShift, saturation, value};
}

UiEffect UiEffect::ReadFrom(const OverlayVertex& v) {
    UiEffect e;
    e.outlineAmount = v.uv1.x;
    // The outline's alpha is not stored in the vertex, so it reads back as 1.
    e.outlineColor = {v.uv2.x, v.uv2.y, v.uv2.z, 1.0f};
    e.grayscale = v.uv3.x;
    e.hueShift = v.uv3.y;
    e.saturation = v.uv3.z;
    e.value = v.uv3.w;
    return e;
}

namespace UiColorMath {

float Luma(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Color Apply(Color texture, Color vertex, const UiEffect& e) {
    Color c = vertex * texture;
    const auto mix = [](float a, float b, float t) {
        return a + (b - a) * t;
    };
    // Taken from the texture before tinting: a white texel gets no outline colour, a black one the
    // full amount.
    const float dark = 1.0f - std::max({texture.r, texture.g, texture.b});
    const float outline = e.outlineAmount * dark;
    c.r = mix(c.r, e.outlineColor.r, outline);
    c.g = mix(c.g, e.outlineColor.g, outline);
    c.b = mix(c.b, e.outlineColor.b, outline);
    if (e.hueShift != 0.0f) {
        // Rodrigues' rotation about the unit grey axis k = (1, 1, 1) / sqrt(3).
        const float a = e.hueShift * 2.0f * Maths::Pi;
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        const float k = 0.57735026919f;
        const float dot = k * (c.r + c.g + c.b);
        // cross(k, c)
        const float xr = k * (c.b - c.g);
        const float xg = k * (c.r - c.b);
        const float xb = k * (c.g - c.r);
        // A shift of 1/3 turns red (1, 0, 0) by 120 degrees into green (0, 1, 0).
        const float r = c.r * ca + xr * sa + k * dot * (1.0f - ca);
        const float g = c.g * ca + xg * sa + k * dot * (1.0f - ca);
        const float b = c.b * ca + xb * sa + k * dot * (1.0f - ca);
        c.r = r;
        c.g = g;
        c.b = b;
    }
    float l = Luma(c);
    c.r = mix(l, c.r, e.saturation) * e.value;
    c.g = mix(l, c.g, e.saturation) * e.value;
    c.b = mix(l, c.b, e.saturation) * e.value;
    // Saturation and value may have changed the brightness, so luma is measured again.
    l = Luma(c);
    c.r = mix(c.r, l, e.grayscale);
    c.g = mix(c.g, l, e.grayscale);
    c.b = mix(c.b, l, e.grayscale);
    return {Maths::Clamp01(c.r), Maths::Clamp01(c.g), Maths::Clamp01(c.b), Maths::Clamp01(c.a)};
}

} // namespace UiColorMath

} // namespace Tovel::Engine
