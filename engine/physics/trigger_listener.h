#pragma once

namespace Tovel::Engine {

class Collider;

// Implemented by components that want the trigger messages of their object's colliders (and of
// the colliders a rigid body on their object carries). Messages come at the fixed step, after
// the bodies moved, so Time::GetDeltaTime() reads the fixed step; only active and enabled
// components hear them.
//
// Exit also comes at once when either collider is disabled or destroyed. `other` is null when
// the partner left because it was destroyed: a destroyed object reads as absent everywhere, so
// it is never handed out.
class ITriggerListener {
public:
    virtual void OnVolumeEnter(Collider& /*other*/) {}
    virtual void OnVolumeStay(Collider& /*other*/) {}
    virtual void OnVolumeLeave(Collider* /*other*/) {}

protected:
    ~ITriggerListener() = default;
};

} // namespace Tovel::Engine
