/*
 * Builds tweens that move, turn, scale or shake a transform. Each shortcut takes a getter and
 * setter pair from the helpers below, asks the tween system of the transform's engine for a tween
 * and passes it through Bind. The pairs hold a raw Transform pointer, so the link made in Bind is
 * what stops them being used once the object is destroyed.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"

namespace Tovel::Engine {

namespace {

TweenSystem& SystemOf(Transform& transform) {
    return TweenSystem::Of(transform.GetGameObject().GetEngine());
}

// The tag is the transform's address while the link is its game object, so KillByTarget has to be
// given the transform.
Tween Bind(Tween tween, Transform& transform) {
    return tween.Tag(&transform).BindTo(transform.GetGameObject());
}

// This helper and its siblings return the getter first and the setter second, and callers unpack
// them by that order. The lambdas copy the pointer, so they stay usable after the helper returns;
// a captured reference to the parameter would dangle.
auto Position(Transform* t) {
    return std::pair{[t] { return t->GetPosition(); },
                     [t](Vector3 v) {
                         t->SetPosition(v);
                     }};
}
auto LocalPosition(Transform* t) {
    return std::pair{[t] { return t->GetLocalPosition(); },
                     [t](Vector3 v) {
                         t->SetLocalPosition(v);
                     }};
}
auto LocalScale(Transform* t) {
    return std::pair{[t] { return t->GetLocalScale(); },
                     [t](Vector3 v) {
                         t->SetLocalScale(v);
                     }};
}
auto Rotation(Transform* t) {
    return std::pair{[t] { return t->GetRotation(); },
                     [t](Quaternion q) {
                         t->SetRotation(q);
                     }};
}
auto LocalRotation(Transform* t) {
    return std::pair{[t] { return t->GetLocalRotation(); },
                     [t](Quaternion q) {
                         t->SetLocalRotation(q);
                     }};
}

// A template because every lambda pair has a type of its own, and because the end value is a
// Vector3 for positions and scales but a Quaternion for rotations.
template <typename Access, typename End>
Tween Property(Transform& transform, Access access, End end, float duration) {
    auto [getter, setter] = access;
    return Bind(SystemOf(transform).To(getter, setter, end, duration), transform);
}

} // namespace

Tween TweenPosition(Transform& transform, Vector3 end, float duration) {
    return Property(transform, Position(&transform), end, duration);
}

Tween TweenLocalPosition(Transform& transform, Vector3 end, float duration) {
    return Property(transform, LocalPosition(&transform), end, duration);
}

Tween TweenScale(Transform& transform, Vector3 end, float duration) {
    return Property(transform, LocalScale(&transform), end, duration);
}

// The one number goes to all three axes, so 1.2 ends at (1.2, 1.2, 1.2) even if the scale was
// uneven before.
Tween TweenScale(Transform& transform, float end, float duration) {
    return TweenScale(transform, Vector3{end, end, end}, duration);
}

Tween TweenRotation(Transform& transform, Quaternion end, float duration) {
    return Property(transform, Rotation(&transform), end, duration);
}

// The angles become a single orientation before the tween is made, so whole turns are lost: 360
// degrees ends at the same orientation as 0. TweenLocalRotationBy is the one to use for turns like
// that.
Tween TweenRotation(Transform& transform, Vector3 endDegrees, float duration) {
    return TweenRotation(transform, Quaternion::Euler(endDegrees), duration);
}

Tween TweenLocalRotation(Transform& transform, Quaternion end, float duration) {
    return Property(transform, LocalRotation(&transform), end, duration);
}

Tween TweenLocalRotation(Transform& transform, Vector3 endDegrees, float duration) {
    return TweenLocalRotation(transform, Quaternion::Euler(endDegrees), duration);
}

// Hands the degrees on as they are rather than as an end quaternion, which could not tell a full
// turn from no turn.
Tween TweenLocalRotationBy(Transform& transform, Vector3 degrees, float duration) {
    auto [getter, setter] = LocalRotation(&transform);
    return Bind(SystemOf(transform).RotateBy(getter, setter, degrees, duration), transform);
}

// The end is a world position here, and a position in the parent's space in TweenLocalJump.
Tween TweenJump(Transform& transform, Vector3 end, float power, int count, float duration) {
    auto [getter, setter] = Position(&transform);
    return Bind(SystemOf(transform).Jump(getter, setter, end, power, count, duration), transform);
}

Tween TweenLocalJump(Transform& transform, Vector3 end, float power, int count, float duration) {
    auto [getter, setter] = LocalPosition(&transform);
    return Bind(SystemOf(transform).Jump(getter, setter, end, power, count, duration), transform);
}

Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                 float elasticity) {
    auto [getter, setter] = LocalScale(&transform);
    return Bind(SystemOf(transform).Punch(getter, setter, punch, duration, vibrato, elasticity),
                transform);
}

// Shakes the local position, so an object under a moving parent is still carried along; writing
// world positions would overwrite the parent's motion.
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                    float elasticity) {
    auto [getter, setter] = LocalPosition(&transform);
    return Bind(SystemOf(transform).Punch(getter, setter, punch, duration, vibrato, elasticity),
                transform);
}

} // namespace Tovel::Engine
