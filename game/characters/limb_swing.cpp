#include "game/characters/limb_swing.h"

#include "engine/core/time.h"
#include "engine/math/maths.h"

#include <cmath>

namespace Tovel {

namespace {

// How quickly the swing follows the speed: about a quarter of a second to settle.
constexpr float Responsiveness = 10.0f;

} // namespace

void LimbSwing::Start() {
    m_lastPosition = GetTransform().GetPosition();
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        if (Engine::GameObject* limb = m_limbs[i].Get()) {
            m_rest[i] = m_written[i] = limb->GetTransform().GetLocalRotation();
        }
    }
}

void LimbSwing::LateUpdate() {
    const float dt = GetTime().GetDeltaTime();
    const Engine::Vector3 position = GetTransform().GetPosition();
    const Engine::Vector3 moved = position - m_lastPosition;
    m_lastPosition = position;
    if (!(dt > 0.0f)) {
        return;
    }
    // Over the ground only: a jump or a lift does not walk.
    const float speed = std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt;
    const float target = Engine::Maths::Clamp01(speed / m_fullSpeed);
    m_amplitude += (target - m_amplitude) * Engine::Maths::Clamp01(dt * Responsiveness);
    if (m_strideLength > 0.0f) {
        m_phase = std::fmod(m_phase + 2.0f * Engine::Maths::Pi * speed * dt / m_strideLength,
                            2.0f * Engine::Maths::Pi);
    }
    m_angle = m_maxAngle * m_amplitude * std::sin(m_phase);

    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        Engine::GameObject* limb = m_limbs[i].Get();
        if (limb == nullptr) {
            continue;
        }
        // Left leg and right arm swing together; each arm a little less than the legs.
        const bool left = i % 2 == 0;
        const bool arm = i >= 2;
        const float angle = m_angle * (left != arm ? 1.0f : -1.0f) * (arm ? 0.8f : 1.0f);
        const Engine::Quaternion swing = Engine::Quaternion::Euler(-angle, 0.0f, 0.0f);
        Engine::Transform& transform = limb->GetTransform();
        const Engine::Quaternion current = transform.GetLocalRotation();
        const Engine::Quaternion base = current == m_written[i] ? m_rest[i] : current;
        m_written[i] = base * swing;
        transform.SetLocalRotation(m_written[i]);
    }
}

} // namespace Tovel
