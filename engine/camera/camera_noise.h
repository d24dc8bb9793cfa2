#pragma once

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Tovel::Engine {

// The shape of a camera's shake at gain 1: how far it moves and turns, and how fast.
struct CameraNoiseProfile {
    Vector3 positionAmplitude{0.12f, 0.12f, 0.0f}; // world units
    Vector3 rotationAmplitude{0.8f, 0.8f, 0.4f};   // degrees about x, y, z
    float frequency = 8.0f;                        // oscillations per second
};

// Shakes the virtual camera on its object: the brain adds the offsets to the camera's pose.
// Still while the amplitude gain is 0. The frequency gain scales the speed without a jump: the
// phase runs on.
class CameraNoise final : public Component {
public:
    CameraNoiseProfile profile;
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;

    // Moves the shake on by the given seconds.
    void Advance(float seconds);
    Vector3 PositionOffset() const;
    Quaternion RotationOffset() const;

private:
    // Three incommensurate sines per axis read as irregular shaking, never as a wobble.
    Vector3 Wave(float phaseShift) const;

    float m_phase = 0.0f;
};

} // namespace Tovel::Engine
