#pragma once

#include "engine/math/color.h"

#include <vector>

namespace Tovel {

// The pixels of an image, row by row.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<Engine::Color32> pixels;
};

namespace ColorHelper {

// Perceived brightness, 0..1: sqrt(0.241 r^2 + 0.691 g^2 + 0.068 b^2).
float GetBrightness(Engine::Color color);
float GetBrightness(Engine::Color32 color);

// The mean red, green and blue of every pixel, opaque; opaque black (with a warning) for an
// image without pixels.
Engine::Color GetDominantColor(const PixelBuffer& texture);

// Each colour channel inverted, opaque.
Engine::Color GetComplementaryColor(Engine::Color color);
Engine::Color32 GetComplementaryColor(Engine::Color32 color);

} // namespace ColorHelper

} // namespace Tovel
