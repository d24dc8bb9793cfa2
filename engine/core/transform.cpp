/*
 * Composes each object's cached world pose and inverse from its local values and its parent's
 * cache. Changes travel down as stale marks; reads climb up, refreshing stale ancestors on the
 * way. The world setters convert their argument into the parent's space and store only local
 * values, so the caches are written nowhere but in the two refresh methods.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace Tovel::Engine {

namespace {

float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

Vector3 SafeDivide(Vector3 value, Vector3 by) {
    return {SafeDivide(value.x, by.x), SafeDivide(value.y, by.y), SafeDivide(value.z, by.z)};
}

float SafeInverse(float value) {
    return value == 0.0f ? 0.0f : 1.0f / value;
}

// The rotation's images of the x, y and z axes.
struct Axes {
    Vector3 x;
    Vector3 y;
    Vector3 z;
};

// Expands the unit quaternion into the columns of its rotation matrix; a quaternion of another
// length would not give unit axes.
Axes RotatedAxes(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)},
            {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)},
            {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)}};
}

} // namespace

void Transform::MarkSubtreeStale() {
    // Rises once per change from fresh to stale, so several moves between two reads count as one.
    ++m_worldVersion;
    m_worldStale = true;
    m_inverseStale = true;
    // Goes through MarkStale, not this method, so a child that is already stale ends the descent
    // there.
    for (std::size_t i = 0; i < m_owner->GetChildCount(); ++i) {
        m_owner->GetChild(i).GetTransform().MarkStale();
    }
}

void Transform::RefreshWorld() const {
    // Scale first, then rotate, then move.
    const Axes axes = RotatedAxes(m_localRotation);
    const Affine local{axes.x * m_localScale.x, axes.y * m_localScale.y, axes.z * m_localScale.z,
                       m_localPosition};
    if (const Transform* parent = Parent()) {
        const WorldPose& above = parent->World();
        // Normalizing at each level keeps rounding errors from building up down a deep hierarchy.
        m_world.rotation = (above.rotation * m_localRotation).Normalized();
        m_world.lossyScale = Vector3::Scale(above.lossyScale, m_localScale);
        m_world.localToWorld = above.localToWorld.After(local);
    } else {
        m_world.rotation = m_localRotation;
        m_world.lossyScale = m_localScale;
        m_world.localToWorld = local;
    }
    m_worldStale = false;
}

void Transform::RefreshInverse() const {
    // Called for its side effect: were the pose left stale while the inverse became fresh, the
    // next MarkStale would return early and the inverse would stay outdated.
    World();
    // Back out of the move, the rotation (its transpose) and the scale; a zero scale maps its
    // axis to 0.
    const Axes axes = RotatedAxes(m_localRotation);
    const Vector3 s{SafeInverse(m_localScale.x), SafeInverse(m_localScale.y),
                    SafeInverse(m_localScale.z)};
    Affine local{{axes.x.x * s.x, axes.y.x * s.y, axes.z.x * s.z},
                 {axes.x.y * s.x, axes.y.y * s.y, axes.z.y * s.z},
                 {axes.x.z * s.x, axes.y.z * s.y, axes.z.z * s.z},
                 {}};
    // Undoes the move in already unscaled space: with position 10 and scale 2 on x, t is -5, so 14
    // in the parent maps to 14 / 2 - 5 = 2.
    local.t = -local.ApplyLinear(m_localPosition);
    const Transform* parent = Parent();
    // The parent's inverse applies first, taking world to parent space, then the local one.
    m_worldToLocal = parent != nullptr ? local.After(parent->WorldToLocal()) : local;
    m_inverseStale = false;
}

Matrix4 Transform::GetLocalToWorldMatrix() const {
    const Affine& a = World().localToWorld;
    Matrix4 m;
    m.m = {a.x.x, a.x.y, a.x.z, 0.0f, a.y.x, a.y.y, a.y.z, 0.0f,
           a.z.x, a.z.y, a.z.z, 0.0f, a.t.x, a.t.y, a.t.z, 1.0f};
    return m;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    const Quaternion local =
        parent != nullptr ? parent->GetRotation().Inverse() * rotation : rotation;
    StoreLocalRotation(local.Normalized());
}

void Transform::SetLossyScale(Vector3 scale) {
    const Transform* parent = Parent();
    // Under a parent scale of 2, asking for 6 stores 3; an axis on which the parent's scale is 0
    // stores 0.
    SetLocalScale(parent != nullptr ? SafeDivide(scale, parent->GetLossyScale()) : scale);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - GetPosition();
    // Compares the squared distance, so targets nearer than about 1e-6 units, which give no usable
    // direction, leave the rotation alone.
    if (direction.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

} // namespace Tovel::Engine
