#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <array>

namespace Tovel {

// The walk of a figure: its legs and arms swing about their joints, each arm against the leg of
// its side, faster and wider the faster the figure moves over the ground, easing back to rest
// when it stops. It measures the speed itself, so it works for the player, workers and traders
// alike, whatever moves them. A limb that something else posed this frame (the animator's reach
// for the hose) swings on top of that pose, else on top of its rest.
class LimbSwing : public Engine::Component {
public:
    // Left leg, right leg, left arm, right arm: the bones turned, about their local x axis.
    std::array<Engine::Handle<Engine::GameObject>, 4> m_limbs;
    // Widest swing, in degrees, reached at m_fullSpeed metres a second.
    float m_maxAngle = 32.0f;
    float m_fullSpeed = 3.0f;
    // Metres covered by one full cycle (two steps).
    float m_strideLength = 1.4f;

    // The swing now: degrees of the left leg forwards (the right leg has the opposite).
    float SwingAngle() const { return m_angle; }

    void Start() override;
    void LateUpdate() override;

private:
    std::array<Engine::Quaternion, 4> m_rest{};
    std::array<Engine::Quaternion, 4> m_written{};
    Engine::Vector3 m_lastPosition;
    float m_phase = 0.0f;
    float m_amplitude = 0.0f;
    float m_angle = 0.0f;
};

} // namespace Tovel
