/*
 * Rotates a 2D vector with the usual rotation matrix: (1, 0) turned by 90 degrees gives about (0,
 * 1).
 */
#include "game/util/geometry_helper.h"

#include <cmath>

namespace Tovel::GeometryHelper {

Engine::Vector2 Rotate(Engine::Vector2 v, float theta) {
    const float radians = theta * Engine::Maths::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace Tovel::GeometryHelper
