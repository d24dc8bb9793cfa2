#include "engine/tween/transform_tweens.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"

namespace Tovel::Engine {

namespace {

TweenSystem& SystemOf(Transform& transform) {
    return TweenSystem::Of(transform.GetGameObject().GetEngine());
}

Tween Bind(Tween tween, Transform& transform) {
    return tween.SetTarget(&transform).SetLink(transform.GetGameObject());
}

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

template <typename Access, typename End>
Tween Property(Transform& transform, Access access, End end, float duration) {
    auto [getter, setter] = access;
    return Bind(SystemOf(transform).To(getter, setter, end, duration), transform);
}

} // namespace

Tween DOMove(Transform& transform, Vector3 end, float duration) {
    return Property(transform, Position(&transform), end, duration);
}

Tween DOLocalMove(Transform& transform, Vector3 end, float duration) {
    return Property(transform, LocalPosition(&transform), end, duration);
}

Tween DOScale(Transform& transform, Vector3 end, float duration) {
    return Property(transform, LocalScale(&transform), end, duration);
}

Tween DOScale(Transform& transform, float end, float duration) {
    return DOScale(transform, Vector3{end, end, end}, duration);
}

Tween DORotate(Transform& transform, Quaternion end, float duration) {
    return Property(transform, Rotation(&transform), end, duration);
}

Tween DORotate(Transform& transform, Vector3 endDegrees, float duration) {
    return DORotate(transform, Quaternion::Euler(endDegrees), duration);
}

Tween DOLocalRotate(Transform& transform, Quaternion end, float duration) {
    return Property(transform, LocalRotation(&transform), end, duration);
}

Tween DOLocalRotate(Transform& transform, Vector3 endDegrees, float duration) {
    return DOLocalRotate(transform, Quaternion::Euler(endDegrees), duration);
}

Tween DOLocalRotateBy(Transform& transform, Vector3 degrees, float duration) {
    auto [getter, setter] = LocalRotation(&transform);
    return Bind(SystemOf(transform).RotateBy(getter, setter, degrees, duration), transform);
}

Tween DOJump(Transform& transform, Vector3 end, float power, int count, float duration) {
    auto [getter, setter] = Position(&transform);
    return Bind(SystemOf(transform).Jump(getter, setter, end, power, count, duration), transform);
}

Tween DOLocalJump(Transform& transform, Vector3 end, float power, int count, float duration) {
    auto [getter, setter] = LocalPosition(&transform);
    return Bind(SystemOf(transform).Jump(getter, setter, end, power, count, duration), transform);
}

Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                   float elasticity) {
    auto [getter, setter] = LocalScale(&transform);
    return Bind(SystemOf(transform).Punch(getter, setter, punch, duration, vibrato, elasticity),
                transform);
}

Tween DOPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                      float elasticity) {
    auto [getter, setter] = LocalPosition(&transform);
    return Bind(SystemOf(transform).Punch(getter, setter, punch, duration, vibrato, elasticity),
                transform);
}

} // namespace Tovel::Engine
