#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace Tovel {

// Brings a virtual camera along its follow offset closer on screens wider than its target
// shape: a view that takes in the whole field on a phone held upright would leave the field a
// strip in the middle of a wide window, where the height, not the width, is what must fit. The
// distance shrinks with the width ratio (plus some slack) down to a floor, where the height
// binds. Narrower screens are left to the lens resizer.
class FollowDistanceFit final : public Engine::Component {
public:
    Engine::Vector2 targetAspectRatio{9.0f, 16.0f};
    // The nearest the camera comes, as a fraction of its authored distance.
    float minimumFactor = 0.5f;
    // Added to the width ratio: the perspective takes in less at the sides than the ratio says.
    float slack = 1.05f;
    Engine::Handle<Engine::VirtualCamera> camera;

    // The offset for the screen last fitted (the authored one before the first fit).
    Engine::Vector3 FittedOffset() const { return m_baseOffset * m_factor; }
    static float FactorFor(float currentRatio, float targetRatio, float minimumFactor, float slack);

    void Awake() override;
    void Update() override;

private:
    void Fit();

    Engine::Vector3 m_baseOffset;
    float m_factor = 1.0f;
    Engine::Vector2 m_screenSize;
};

} // namespace Tovel
