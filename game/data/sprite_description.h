#pragma once

#include "engine/math/color.h"

#include <string>

namespace Tovel {

// A sprite generated at start-up: the name of a generated icon shape ("coin", "corn", ...) and
// its colour. Empty `shape` means no sprite.
struct SpriteDescription {
    std::string shape;
    Engine::Color color = Engine::Color::White();

    bool IsEmpty() const { return shape.empty(); }
};

} // namespace Tovel
