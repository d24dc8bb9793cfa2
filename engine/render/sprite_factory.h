#pragma once

#include "engine/math/color.h"
#include "engine/render/image.h"

namespace Tovel::Engine::SpriteFactory {

// A generated picture and the borders it slices at (zero for icons, which do not slice).
struct SpriteImage {
    Image image;
    SpriteBorder border;
};

// Sizes are pixels, clamped to 1..2048; edges are anti-aliased. Shapes are white by default so
// a draw's colour tints them.
SpriteImage RoundedRectangle(int width, int height, int radius, Color32 fill = {255, 255, 255, 255},
                             int outline = 0, Color32 outlineColor = {0, 0, 0, 255});
// Slices into a pill (borders of half the diameter).
SpriteImage Circle(int diameter, Color32 color = {255, 255, 255, 255});
SpriteImage Ring(int diameter, int thickness, Color32 color = {255, 255, 255, 255});
// A gold coin: outline, a rim lit from the top left, an embossed mark and a gloss.
SpriteImage Coin(int size);
// A faceted blue stone, point down, with an outline.
SpriteImage Gem(int size);
SpriteImage Drop(int size);
SpriteImage Leaf(int size);

} // namespace Tovel::Engine::SpriteFactory
