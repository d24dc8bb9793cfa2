#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Tovel::Engine {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent (local) and to the world.
// World values are composed up the parent chain on demand. The hierarchy itself (parent,
// children, sibling order) is the GameObject's.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_owner; }

    Vector3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position) { m_localPosition = position; }
    Quaternion GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation) { m_localRotation = rotation.Normalized(); }
    Vector3 GetLocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { m_localRotation = Quaternion::Euler(degrees); }
    Vector3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale) { m_localScale = scale; }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale as the product of the scales up the chain (exact without rotated
    // non-uniform scales, an approximation with them).
    Vector3 GetLossyScale() const;

    // Local point to world point, and back.
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    // Local direction to world direction (rotation only), and back.
    Vector3 TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return GetRotation().Inverse() * direction;
    }

    Vector3 GetForward() const { return TransformDirection(Vector3::Forward()); }
    Vector3 GetRight() const { return TransformDirection(Vector3::Right()); }
    Vector3 GetUp() const { return TransformDirection(Vector3::Up()); }

    // Turns so that forward points at the world target; nothing happens when it is here.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) {
        LookAt(target.GetPosition(), worldUp);
    }

private:
    friend class GameObject;

    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    const Transform* Parent() const;
    // Sets the local scale that gives this lossy scale under the current parent.
    void SetLossyScale(Vector3 scale);

    GameObject* m_owner;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
};

} // namespace Tovel::Engine
