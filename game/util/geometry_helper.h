#pragma once

#include "engine/math/vector.h"

namespace Tovel::GeometryHelper {

// The vector turned counter-clockwise by theta degrees.
Engine::Vector2 Rotate(Engine::Vector2 v, float theta);

} // namespace Tovel::GeometryHelper
