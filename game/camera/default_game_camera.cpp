/*
 * Runs a fallback camera that glides after a named object. LateUpdate looks the target up when it
 * has none, takes FollowedPoint plus the offset as its goal, moves part of the way there and then
 * sets the aim. A Level event switches the offset between its normal and pulled-back length.
 */
#include "game/camera/default_game_camera.h"

#include "engine/core/engine.h"
#include "engine/render/camera_component.h"
#include "game/world/level.h"

#include <cmath>

namespace Tovel {

Engine::GameObject& DefaultGameCamera::Create(Engine::Engine& engine) {
    Engine::GameObject& object = engine.CreateGameObject("GameCamera");
    Engine::CameraComponent& camera = object.AddComponent<Engine::CameraComponent>();
    camera.fieldOfView = 50.0f;
    camera.priority = -1;
    object.AddComponent<DefaultGameCamera>();
    Engine::KeepAcrossScenes(object);
    return object;
}

void DefaultGameCamera::Awake() {
    m_newWorldConnection =
        Level::onNewWorldCamera.Connect([this](bool on) { m_newWorldView = on; });
}

void DefaultGameCamera::OnDestroy() {
    m_newWorldConnection.Disconnect();
}

Engine::Vector3 DefaultGameCamera::FollowedPoint() const {
    if (const Engine::GameObject* target = m_target.Get();
        target != nullptr && target->IsActiveInHierarchy()) {
        return target->GetTransform().GetPosition();
    }
    return Engine::Vector3::Zero();
}

void DefaultGameCamera::LateUpdate() {
    const float dt = GetTime().GetUnscaledDeltaTime();
    if (!m_target) {
        // The countdown starts at zero, so the first frame searches at once; later searches wait
        // for the interval, since a lookup by name each frame would be wasteful.
        m_searchCountdown -= dt;
        if (m_searchCountdown <= 0.0f) {
            m_searchCountdown = searchInterval;
            m_target = GetEngine().FindGameObject(targetName);
        }
    }
    const Engine::Vector3 followed = FollowedPoint();
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 view = m_newWorldView ? offset * newWorldOffsetScale : offset;
    const Engine::Vector3 goal = followed + view;
    // Frame-rate independent glide; the first frame jumps straight into place.
    const float t = m_placed ? 1.0f - std::exp(-followSharpness * dt) : 1.0f;
    m_placed = true;
    transform.SetPosition(Engine::Vector3::LerpUnclamped(transform.GetPosition(), goal, t));
    // The aim is measured from the camera's own position, not from the followed point, so the
    // viewing angle stays steady while the camera lags behind.
    transform.LookAt(transform.GetPosition() - view + Engine::Vector3{0.0f, lookHeight, 0.0f});
}

} // namespace Tovel
