/*
 * Passes velocity to a body in the physics world while m_system is set; without it, setters only
 * store their values and position comes from the transform.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"

namespace Tovel::Engine {

void Rigidbody::OnEnable() {
    PhysicsSystem::Of(GetEngine()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (m_system != nullptr) {
        m_system->Remove(*this);
    }
    // Cleared even without a system, so no old target outlives the disable.
    m_moveTarget.reset();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    m_isKinematic = isKinematic;
    // The world moves the body by the velocity last given, so a new flag resends it.
    if (m_system != nullptr) {
        m_system->GetWorld().SetBodyVelocity(m_body, EffectiveVelocity());
    }
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    m_velocity = velocity;
    if (m_system != nullptr) {
        m_system->GetWorld().SetBodyVelocity(m_body, EffectiveVelocity());
    }
}

Vector3 Rigidbody::GetPosition() const {
    return m_system != nullptr ? m_system->GetWorld().BodyPosition(m_body)
                               : GetTransform().GetPosition();
}

} // namespace Tovel::Engine
