/*
 * Colour arithmetic on float and byte colours: weighted brightness, the mean of an image and
 * inversion. Alpha is never read.
 */
#include "game/util/color_helper.h"

#include "engine/core/log.h"

#include <cmath>

namespace Tovel::ColorHelper {

float GetBrightness(Engine::Color color) {
    // The weights add up to 1, so white gives 1; pure green gives sqrt(0.691), about 0.83.
    return std::sqrt(0.241f * color.r * color.r + 0.691f * color.g * color.g +
                     0.068f * color.b * color.b);
}

float GetBrightness(Engine::Color32 color) {
    return GetBrightness(Engine::Color{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f});
}

Engine::Color GetDominantColor(const PixelBuffer& texture) {
    if (texture.pixels.empty()) {
        Engine::Log::Warning("GetDominantColor: the image has no pixels");
        return Engine::Color::Black();
    }
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    for (const Engine::Color32& p : texture.pixels) {
        r += p.r;
        g += p.g;
        b += p.b;
    }
    // Averages and converts from 0..255 to 0..1 in one factor: two pixels with red 255 and 0 give
    // 255 / 510 = 0.5.
    const double scale = 1.0 / (255.0 * static_cast<double>(texture.pixels.size()));
    return {static_cast<float>(r * scale), static_cast<float>(g * scale),
            static_cast<float>(b * scale), 1.0f};
}

Engine::Color GetComplementaryColor(Engine::Color color) {
    return {1.0f - color.r, 1.0f - color.g, 1.0f - color.b, 1.0f};
}

Engine::Color32 GetComplementaryColor(Engine::Color32 color) {
    // The subtraction is done in int and stays within 0..255, so the casts lose nothing: 200
    // becomes 55.
    return {static_cast<std::uint8_t>(255 - color.r), static_cast<std::uint8_t>(255 - color.g),
            static_cast<std::uint8_t>(255 - color.b), 255};
}

} // namespace Tovel::ColorHelper
