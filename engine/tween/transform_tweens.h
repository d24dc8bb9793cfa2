#pragma once

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace Tovel::Engine {

// Shortcuts that tween a transform. Each tween has the transform as its target (KillByTarget(
// &transform) stops them) and is linked to its object, so it stops silently when the object is
// destroyed. Durations are in seconds; the tween system of the transform's engine plays them.

Tween TweenPosition(Transform& transform, Vector3 end, float duration);
Tween TweenLocalPosition(Transform& transform, Vector3 end, float duration);
// The local scale.
Tween TweenScale(Transform& transform, Vector3 end, float duration);
Tween TweenScale(Transform& transform, float end, float duration);
// World rotation, the short way; Euler angles in degrees.
Tween TweenRotation(Transform& transform, Quaternion end, float duration);
Tween TweenRotation(Transform& transform, Vector3 endDegrees, float duration);
Tween TweenLocalRotation(Transform& transform, Quaternion end, float duration);
Tween TweenLocalRotation(Transform& transform, Vector3 endDegrees, float duration);
// Turns the local rotation by Euler angles about the object's own axes; 360 is a full turn.
Tween TweenLocalRotationBy(Transform& transform, Vector3 degrees, float duration);
// A move to `end` with `count` hops of height `power` on the way.
Tween TweenJump(Transform& transform, Vector3 end, float power, int count, float duration);
Tween TweenLocalJump(Transform& transform, Vector3 end, float power, int count, float duration);
// Damped shakes of the local scale or local position that end exactly where they started
// (see TweenSystem::Punch for vibrato and elasticity).
Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

} // namespace Tovel::Engine
