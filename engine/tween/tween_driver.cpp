/*
 * Computes the offset curves of punches and hops as pure functions of progress, returning 0 for
 * NaN and for progress at or beyond either end.
 */
#include "engine/tween/tween_driver.h"

#include "engine/math/maths.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine::Detail {

float PunchShape(float t, int swings, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f || swings < 1) {
        return 0.0f;
    }
    const float scaled = t * static_cast<float>(swings);
    const int swing = std::min(static_cast<int>(scaled), swings - 1);
    // With 4 swings the sizes are 1, 0.75, 0.5 and 0.25.
    const float size = static_cast<float>(swings - swing) / static_cast<float>(swings);
    const float shape = size * std::sin(Maths::Pi * (scaled - static_cast<float>(swing)));
    return swing % 2 == 0 ? shape : -shape * elasticity;
}

float HopShape(float t, int count) {
    if (!(t > 0.0f) || t >= 1.0f || count < 1) {
        return 0.0f;
    }
    const float scaled = t * static_cast<float>(count);
    const float within = scaled - std::floor(scaled);
    // The factor 4 brings the top to 1: 4 * 0.5 * 0.5.
    return 4.0f * within * (1.0f - within);
}

} // namespace Tovel::Engine::Detail
