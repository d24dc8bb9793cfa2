#pragma once

#include "engine/core/component.h"

namespace Tovel::UI {

// Bobs the object's local height around the middle of minHeight..maxHeight on game time. The
// swing is the whole difference of the two heights either way, not half of it.
class Hover final : public Engine::Component {
public:
    float maxHeight = 2.0f;
    float minHeight = 0.0f;
    float hoverSpeed = 10.0f; // radians per second
    float hoverHeight = 0.0f;
    float hoverRange = 0.0f;

    void Start() override;
    void Update() override;
};

} // namespace Tovel::UI
