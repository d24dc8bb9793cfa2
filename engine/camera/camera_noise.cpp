/*
 * Builds a repeatable shake from sums of sines over one running phase: Advance moves the phase,
 * and the two offset methods sample it without changing it.
 */
#include "engine/camera/camera_noise.h"

#include <cmath>

namespace Tovel::Engine {

namespace {
constexpr float TwoPi = 6.28318530718f;

// Dividing by 1.9, the sum of the weights 1, 0.6 and 0.3, keeps the result within -1 to 1.
float Noise(float phase, float shift) {
    return (std::sin(TwoPi * (phase + shift)) + 0.6f * std::sin(TwoPi * (2.31f * phase + shift)) +
            0.3f * std::sin(TwoPi * (4.73f * phase + 2.0f * shift))) /
           1.9f;
}
} // namespace

void CameraNoise::Advance(float seconds) {
    // A NaN added to the phase would stay there for good.
    if (!std::isfinite(seconds) || !std::isfinite(frequencyGain)) {
        return;
    }
    m_phase += seconds * profile.frequency * frequencyGain;
    // Kept small so the sines stay precise over a long session.
    m_phase = std::fmod(m_phase, 1000.0f);
}

Vector3 CameraNoise::Wave(float phaseShift) const {
    // Different shifts keep the three axes from moving in step.
    return {Noise(m_phase, phaseShift), Noise(m_phase, phaseShift + 0.37f),
            Noise(m_phase, phaseShift + 0.71f)};
}

Vector3 CameraNoise::PositionOffset() const {
    if (amplitudeGain == 0.0f || !std::isfinite(amplitudeGain)) {
        return Vector3::Zero();
    }
    return Vector3::Scale(Wave(0.0f), profile.positionAmplitude) * amplitudeGain;
}

Quaternion CameraNoise::RotationOffset() const {
    if (amplitudeGain == 0.0f || !std::isfinite(amplitudeGain)) {
        return Quaternion::Identity();
    }
    return Quaternion::Euler(Vector3::Scale(Wave(0.13f), profile.rotationAmplitude) *
                             amplitudeGain);
}

} // namespace Tovel::Engine
