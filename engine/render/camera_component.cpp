/*
 * Turns the component's settings and its object's world pose into a plain Camera, and keeps the
 * component registered with the engine's RenderSystem while enabled. Priority, culling mask and
 * target texture are not copied, as Camera has no fields for them.
 */
#include "engine/render/camera_component.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace Tovel::Engine {

Camera CameraComponent::ToCamera() const {
    Camera camera;
    camera.position = GetTransform().GetPosition();
    camera.rotation = GetTransform().GetRotation();
    camera.projection = projection;
    camera.fieldOfView = fieldOfView;
    camera.orthographicSize = orthographicSize;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    camera.clearColor = clearColor;
    camera.depthTextureMode = depthTextureMode;
    camera.viewport = viewport;
    return camera;
}

void CameraComponent::OnEnable() {
    RenderSystem::Of(GetEngine()).Register(*this);
}

void CameraComponent::OnDisable() {
    RenderSystem::Of(GetEngine()).Unregister(*this);
}

} // namespace Tovel::Engine
