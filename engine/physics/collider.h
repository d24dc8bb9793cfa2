#pragma once

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"

#include <cstdint>

namespace Tovel::Engine {

class PhysicsSystem;
class Rigidbody;

// A shape of the physics world placed by its object's transform (position, rotation and lossy
// scale) and on its object's layer. It is in the world while active and enabled; disabling or
// destroying it delivers the trigger exits at once. Moves of the object reach the world at the
// next fixed step (or Physics::SyncTransforms).
//
// A collider is carried by the nearest rigid body on its object or an ancestor, resolved when
// the collider or the body is enabled.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    Vector3 GetCenter() const { return m_shape.center; }
    void SetCenter(Vector3 center);
    const ColliderShape& GetShape() const { return m_shape; }

    // The body carrying it, or null (a static collider).
    Rigidbody* GetAttachedRigidbody() const { return m_attachedRigidbody; }
    // Unset while the collider is not in the world.
    ColliderId GetColliderId() const { return m_id; }
    // World bounds as the physics world has them; empty at the object's position while the
    // collider is not in the world.
    Aabb GetBounds() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider(ColliderShape shape) : m_shape(shape) {}
    void SetShape(const ColliderShape& shape);

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    // Finds the carrying body again and tells the world.
    void RefreshAttachment();

    ColliderShape m_shape;
    bool m_isTrigger = false;
    PhysicsSystem* m_system = nullptr; // set while in the world
    ColliderId m_id;
    std::uint32_t m_slot = 0; // in the system's list
    Rigidbody* m_attachedRigidbody = nullptr;
    // What the world was last given, so only changes are pushed.
    Vector3 m_syncedPosition;
    Quaternion m_syncedRotation;
    Vector3 m_syncedScale;
    int m_syncedLayer = 0;
    // The transform's world version when the pose above was read from it.
    std::uint32_t m_syncedVersion = 0;
};

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vector3 center = {})
        : Collider(ColliderShape::Sphere(radius, center)) {}

    float GetRadius() const { return GetShape().radius; }
    void SetRadius(float radius);
};

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3::One(), Vector3 center = {})
        : Collider(ColliderShape::Box(size, center)) {}

    // Full edge lengths.
    Vector3 GetSize() const { return GetShape().size; }
    void SetSize(Vector3 size);
};

class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                             CapsuleAxis axis = CapsuleAxis::Y, Vector3 center = {})
        : Collider(ColliderShape::Capsule(radius, height, axis, center)) {}

    float GetRadius() const { return GetShape().radius; }
    void SetRadius(float radius);
    // End to end, both caps included.
    float GetHeight() const { return GetShape().height; }
    void SetHeight(float height);
    CapsuleAxis GetAxis() const { return GetShape().axis; }
    void SetAxis(CapsuleAxis axis);
};

} // namespace Tovel::Engine
