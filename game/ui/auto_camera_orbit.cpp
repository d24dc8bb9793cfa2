/*
 * Circles by aiming at the target and then stepping sideways, with no stored angle or radius; the
 * zoom methods change the distance by moving along the forward axis.
 */
#include "game/ui/auto_camera_orbit.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Tovel::UI {

void AutoCameraOrbit::ZoomIn() {
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + t.GetForward() * ZoomStep);
}

void AutoCameraOrbit::ZoomOut() {
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() - t.GetForward() * ZoomStep);
}

void AutoCameraOrbit::Update() {
    const Engine::GameObject* centre = target.Get();
    if (centre == nullptr) {
        return;
    }
    Engine::Transform& t = GetTransform();
    // This has to precede the step: it turns the right axis square to the line to the target, and
    // the step follows that axis.
    t.LookAt(centre->GetTransform());
    t.SetPosition(t.GetPosition() +
                  t.GetRight() * (GetTime().GetDeltaTime() * static_cast<float>(speed)));
}

} // namespace Tovel::UI
