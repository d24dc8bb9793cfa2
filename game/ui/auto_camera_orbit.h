#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Tovel::UI {

// Circles a target: each frame it faces the target, then steps sideways along its own right
// axis by speed x frame time.
class AutoCameraOrbit final : public Engine::Component {
public:
    static constexpr float ZoomStep = 5.0f;

    Engine::Handle<Engine::GameObject> target;
    int speed = 1; // units per second

    // Moves 5 units forward / backward along its own forward axis.
    void ZoomIn();
    void ZoomOut();

    void Update() override;
};

} // namespace Tovel::UI
