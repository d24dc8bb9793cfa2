#pragma once

#include "engine/math/color.h"

#include <cstddef>
#include <vector>

namespace Tovel::Engine {

// RGBA8 pixels, rows from the top of the picture down (as image files store them).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    Image() = default;
    Image(int w, int h, Color32 fill = {0, 0, 0, 0})
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Valid() const {
        return !Empty() &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    // x from the left, y from the top.
    Color32& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    const Color32& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Nine-slice borders in pixels of the image: the corners keep their size, edges stretch one
// way, the centre both ways. All zero means the sprite does not slice.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool Any() const { return left > 0.0f || bottom > 0.0f || right > 0.0f || top > 0.0f; }
    bool operator==(const SpriteBorder&) const = default;
};

} // namespace Tovel::Engine
