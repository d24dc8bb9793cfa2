/*
 * Defines a float colour for arithmetic and an 8-bit one for storage, with conversions between
 * them. Going to bytes clamps and rounds, so values outside 0..1 are lost there, while a byte
 * colour survives the trip to floats and back unchanged.
 */
#pragma once

#include "engine/math/maths.h"

#include <cstdint>

namespace Tovel::Engine {

// Declared early because ToColor32 returns it by value; that method's body must wait until the
// type is complete.
struct Color32;

// Linear floating-point colour, channels nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // Alpha blends like the other channels, and t is clamped, so the result never runs past either
    // end.
    static Color Lerp(Color x, Color y, float t) {
        t = Maths::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // Hue, saturation and value all 0..1.
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color c, float& h, float& s, float& v);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color32 ToColor32() const;
    constexpr bool operator==(const Color&) const = default;
    // Tints channel by channel, alpha included, without clamping.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// 8-bit colour as stored in sprites and authored data.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

inline Color32 Color::ToColor32() const {
    auto c = [](float v) {
        // Clamping first keeps the cast within a byte's range, and adding 0.5 turns truncation
        // into rounding: 0.5 becomes 128.
        return static_cast<std::uint8_t>(Maths::Clamp01(v) * 255.0f + 0.5f);
    };
    return {c(r), c(g), c(b), c(a)};
}

} // namespace Tovel::Engine
