/*
 * Keeps a collider's shape and trigger flag in the component and forwards changes to the physics
 * world while it is registered there. A non-null m_system marks that registration; without it the
 * setters only store the value. The sphere, box and capsule setters copy the current shape, change
 * one field and hand the result to SetShape.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace Tovel::Engine {

Collider::~Collider() {
    assert(m_system == nullptr && "a collider leaves the world in its OnDisable");
}

void Collider::OnEnable() {
    PhysicsSystem::Of(GetEngine()).Add(*this);
}

void Collider::OnDisable() {
    // The destructor's assert relies on Remove leaving m_system null.
    if (m_system != nullptr) {
        m_system->Remove(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    m_isTrigger = isTrigger;
    if (m_system != nullptr) {
        m_system->GetWorld().SetColliderTrigger(m_id, isTrigger);
    }
}

void Collider::SetCenter(Vector3 center) {
    ColliderShape shape = m_shape;
    shape.center = center;
    SetShape(shape);
}

void Collider::SetShape(const ColliderShape& shape) {
    m_shape = shape;
    if (m_system != nullptr) {
        m_system->GetWorld().SetColliderShape(m_id, shape);
    }
}

Aabb Collider::GetBounds() const {
    // Outside the world the bounds shrink to a point at the object's position, ignoring the
    // shape's centre and size.
    if (m_system == nullptr) {
        const Vector3 at = GetTransform().GetPosition();
        return {at, at};
    }
    return m_system->GetWorld().PlacedShape(m_id).Bounds();
}

// Searches from this object up through its parents and takes the nearest rigidbody that is in a
// physics system; one that is not is passed over in favour of a parent's. Call it only while
// registered, as a changed result is sent through m_system unchecked. Finding none sends an empty
// BodyId.
void Collider::RefreshAttachment() {
    Rigidbody* found = nullptr;
    for (GameObject* object = &GetGameObject(); object != nullptr && found == nullptr;
         object = object->GetParent()) {
        for (std::size_t i = 0; i < object->GetComponentCount(); ++i) {
            auto* body = object->GetComponentAt(i).As<Rigidbody>();
            if (body != nullptr && body->m_system != nullptr) {
                found = body;
                break;
            }
        }
    }
    if (found == m_attachedRigidbody) {
        return;
    }
    m_attachedRigidbody = found;
    m_system->GetWorld().SetColliderBody(m_id, found != nullptr ? found->m_body : BodyId{});
}

void SphereCollider::SetRadius(float radius) {
    ColliderShape shape = GetShape();
    shape.radius = radius;
    SetShape(shape);
}

void BoxCollider::SetSize(Vector3 size) {
    ColliderShape shape = GetShape();
    shape.size = size;
    SetShape(shape);
}

// Changing radius, height and axis in turn on a registered capsule sends the world three shapes,
// the first two mixing new and old values.
void CapsuleCollider::SetRadius(float radius) {
    ColliderShape shape = GetShape();
    shape.radius = radius;
    SetShape(shape);
}

void CapsuleCollider::SetHeight(float height) {
    ColliderShape shape = GetShape();
    shape.height = height;
    SetShape(shape);
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    ColliderShape shape = GetShape();
    shape.axis = axis;
    SetShape(shape);
}

} // namespace Tovel::Engine
