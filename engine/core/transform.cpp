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

} // namespace

const Transform* Transform::Parent() const {
    const GameObject* parent = m_owner->GetParent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    const Vector3 inParent =
        m_localPosition + m_localRotation * Vector3::Scale(m_localScale, point);
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    const Transform* parent = Parent();
    const Vector3 inParent = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    return SafeDivide(m_localRotation.Inverse() * (inParent - m_localPosition), m_localScale);
}

Vector3 Transform::GetPosition() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    m_localPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::GetRotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? (parent->GetRotation() * m_localRotation).Normalized()
                             : m_localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    m_localRotation = parent != nullptr ? parent->GetRotation().Inverse() * rotation : rotation;
    m_localRotation = m_localRotation.Normalized();
}

Vector3 Transform::GetLossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? Vector3::Scale(parent->GetLossyScale(), m_localScale) : m_localScale;
}

void Transform::SetLossyScale(Vector3 scale) {
    const Transform* parent = Parent();
    m_localScale = parent != nullptr ? SafeDivide(scale, parent->GetLossyScale()) : scale;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - GetPosition();
    if (direction.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

} // namespace Tovel::Engine
