#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cstdint>

namespace Tovel::Engine {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent (local) and to the world.
// The hierarchy itself (parent, children, sibling order) is the GameObject's.
//
// World values are kept from one ask to the next: a change of the local values or of the parent
// marks the object and everything below it stale, and the next ask composes them again from the
// nearest fresh ancestor down. Marking stops at an object already stale (all below it is stale
// too), so moving one object many times between asks costs nothing more.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_owner; }

    Vector3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position) {
        if (position != m_localPosition) {
            MarkStale();
        }
        m_localPosition = position;
    }
    Quaternion GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation) { StoreLocalRotation(rotation.Normalized()); }
    Vector3 GetLocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { StoreLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale) {
        if (scale != m_localScale) {
            MarkStale();
        }
        m_localScale = scale;
    }

    Vector3 GetPosition() const { return World().localToWorld.t; }
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const { return World().rotation; }
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale as the product of the scales up the chain (exact without rotated
    // non-uniform scales, an approximation with them).
    Vector3 GetLossyScale() const { return World().lossyScale; }
    // Local space to world space, composed exactly through rotated non-uniform scales.
    Matrix4 GetLocalToWorldMatrix() const;
    // Changes whenever the world pose may have changed, and only then: whoever mirrors the pose
    // compares this instead of the values.
    std::uint32_t GetWorldVersion() const { return m_worldVersion; }

    // Local point to world point, and back. Back through a zero scale gives 0 on that axis.
    Vector3 TransformPoint(Vector3 point) const { return World().localToWorld.Apply(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return WorldToLocal().Apply(point); }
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
    friend class Engine;

    // An affine map: the columns of its linear part and its translation.
    struct Affine {
        Vector3 x = Vector3::Right();
        Vector3 y = Vector3::Up();
        Vector3 z = Vector3::Forward();
        Vector3 t;

        Vector3 Apply(Vector3 p) const { return x * p.x + y * p.y + z * p.z + t; }
        Vector3 ApplyLinear(Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
        // This map after `first`.
        Affine After(const Affine& first) const {
            return {ApplyLinear(first.x), ApplyLinear(first.y), ApplyLinear(first.z),
                    Apply(first.t)};
        }
    };
    struct WorldPose {
        Quaternion rotation;
        Vector3 lossyScale = Vector3::One();
        Affine localToWorld;
    };

    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    const Transform* Parent() const { return m_parent; }
    // The hierarchy changed: a new parent (null for a root) for the world values.
    void SetParent(const Transform* parent) {
        m_parent = parent;
        MarkStale();
    }
    // Sets the local scale that gives this lossy scale under the current parent.
    void SetLossyScale(Vector3 scale);
    void StoreLocalRotation(Quaternion rotation) {
        if (rotation != m_localRotation) {
            MarkStale();
        }
        m_localRotation = rotation;
    }

    // This object's and its descendants' world values are out of date (the parent changed too).
    void MarkStale() {
        if (!m_worldStale) {
            MarkSubtreeStale();
        }
    }
    void MarkSubtreeStale();
    const WorldPose& World() const {
        if (m_worldStale) {
            RefreshWorld();
        }
        return m_world;
    }
    const Affine& WorldToLocal() const {
        if (m_inverseStale) {
            RefreshInverse();
        }
        return m_worldToLocal;
    }
    void RefreshWorld() const;
    void RefreshInverse() const;

    // What moving an object reads and writes comes first, to share one cache line.
    GameObject* m_owner;
    // The parent object's transform, kept here so composing poses stays in the transforms.
    const Transform* m_parent = nullptr;
    Vector3 m_localPosition;
    // A fresh inverse implies a fresh forward pose, so a stale pose means both are stale here
    // and below.
    mutable bool m_worldStale = true;
    mutable bool m_inverseStale = true;
    std::uint32_t m_worldVersion = 0;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    mutable WorldPose m_world;
    mutable Affine m_worldToLocal;
};

} // namespace Tovel::Engine
