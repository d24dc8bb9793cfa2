#pragma once

#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

#include <string>

namespace Tovel::Prefabs {

// How a one-shot burst of particles looks.
struct BurstLook {
    Engine::Color color = Engine::Color::White();
    int count = 16;
    float duration = 0.5f;
    float speed = 3.0f;
    float lifetime = 0.6f;
    float size = 0.15f;
    // Times the pull of the ground; below 0 the particles rise.
    float gravity = 0.6f;
    // Where it starts under its parent.
    Engine::Vector3 localPosition = Engine::Vector3::Zero();
};

// A particle system that bursts once, not looping.
Engine::Template BurstTemplate(std::string name, const BurstLook& look);

} // namespace Tovel::Prefabs
