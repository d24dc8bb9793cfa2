#pragma once

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"

#include <cstdint>
#include <optional>

namespace Tovel::Engine {

class PhysicsSystem;

// A body of the physics world that carries the colliders of its object and its descendants.
// Bodies move only as told (no gravity, no collision response): each fixed step a body goes to
// the position given to MovePosition, or else by its velocity; a kinematic body ignores its
// velocity. The new position is written back to the object's transform before the trigger
// messages of that step. Moving the transform directly teleports the body at the next step.
class Rigidbody final : public Component {
public:
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool isKinematic);
    // The velocity as set; a kinematic body keeps it but does not move by it.
    Vector3 GetVelocity() const { return m_velocity; }
    void SetVelocity(Vector3 velocity);
    // Moves the body there during the next fixed step, whatever its velocity.
    void MovePosition(Vector3 position) { m_moveTarget = position; }
    // Where the world has the body; the transform's position while it is not in the world.
    Vector3 GetPosition() const;
    // Unset while the body is not in the world.
    BodyId GetBodyId() const { return m_body; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Collider;

    // Velocity the world moves the body by.
    Vector3 EffectiveVelocity() const { return m_isKinematic ? Vector3{} : m_velocity; }

    PhysicsSystem* m_system = nullptr; // set while in the world
    BodyId m_body;
    std::uint32_t m_slot = 0;
    bool m_isKinematic = false;
    bool m_movedThisStep = false;
    Vector3 m_velocity;
    std::optional<Vector3> m_moveTarget;
    Vector3 m_syncedPosition;
    Quaternion m_syncedRotation;
};

} // namespace Tovel::Engine
