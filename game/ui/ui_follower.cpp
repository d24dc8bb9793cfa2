/*
 * Places a screen element over a world object by projecting the object's position through the main
 * camera. UpdateFollow reads the position, smooths the flagged axes in world space, adds the world
 * offset, projects the sum and then adds the pixel offset. The projection matrix is cached inside
 * WorldToScreen and shared by its callers.
 */
#include "game/ui/ui_follower.h"

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "engine/render/camera.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/app/application_manager.h"

#include <cmath>

namespace Tovel::UI {

namespace {

// One smoothed axis: the first frame starts from the followed coordinate itself.
float Smooth(float& remembered, float target, float speed) {
    // Infinity marks an axis that has not been smoothed yet. A lerp starting from infinity would
    // never reach a finite value, so the axis is seeded first.
    if (std::isinf(remembered)) {
        remembered = target;
    }
    // The step is a share of the remaining gap per call, not per second: with speed 0.25, going
    // from 100 to 200 gives 125, then 143.75.
    remembered = Engine::Maths::Lerp(remembered, target, speed);
    return remembered;
}

// The main camera's view-projection, made again only when the camera or the screen changed:
// every follower and flying icon projects through it each frame.
class ScreenProjection {
public:
    Engine::Vector2 ToScreen(const Engine::Camera& camera, Engine::Vector2 screenSize,
                             Engine::Vector3 world) {
        if (!m_made || !SameView(camera) || !(screenSize == m_screenSize)) {
            m_camera = camera;
            m_screenSize = screenSize;
            m_viewProjection = camera.ViewProjection(screenSize);
            m_made = true;
        }
        // Maps -1..1 to 0..size: on a 1920 wide screen, x = 0.5 gives 0.75 * 1920 = 1440.
        const Engine::Vector3 ndc = m_viewProjection.MultiplyPoint(world);
        return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y};
    }

private:
    // Everything the matrix is made of (a camera with a NaN never matches and is made afresh).
    bool SameView(const Engine::Camera& camera) const {
        return camera.position == m_camera.position && camera.rotation == m_camera.rotation &&
               camera.projection == m_camera.projection &&
               camera.fieldOfView == m_camera.fieldOfView &&
               camera.orthographicSize == m_camera.orthographicSize &&
               camera.nearClip == m_camera.nearClip && camera.farClip == m_camera.farClip;
    }

    bool m_made = false;
    Engine::Camera m_camera;
    Engine::Vector2 m_screenSize;
    Engine::Matrix4 m_viewProjection;
};

} // namespace

Engine::Camera UIFollower::MainView() {
    const auto* render = Engine::Engine::Current().GetSystem<Engine::RenderSystem>();
    const Engine::CameraComponent* camera = render != nullptr ? render->MainCamera() : nullptr;
    return camera != nullptr ? camera->ToCamera() : ApplicationManager::mainCamera();
}

Engine::Vector2 UIFollower::WorldToScreen(Engine::Vector3 world) {
    static ScreenProjection projection;
    Engine::Engine& engine = Engine::Engine::Current();
    const Engine::Vector2 screenSize = Engine::CanvasSystem::Of(engine).GetScreenSize();
    return projection.ToScreen(MainView(), screenSize, world);
}

void UIFollower::UpdateFollow(bool instant) {
    Engine::GameObject* followed = transformToFollow.Get();
    if (followed == nullptr) {
        return;
    }
    Engine::Vector3 p = followed->GetTransform().GetPosition();
    // An instant update neither reads nor writes the remembered values, so the next smoothed one
    // continues from where smoothing last stopped.
    if (!instant) {
        if (lerpX) {
            p.x = Smooth(m_lastX, p.x, m_lerpSpeed);
        }
        if (lerpY) {
            p.y = Smooth(m_lastY, p.y, m_lerpSpeed);
        }
        if (lerpZ) {
            p.z = Smooth(m_lastZ, p.z, m_lerpSpeed);
        }
    }
    // The offset joins after smoothing, so changing it moves the element at once.
    const Engine::Vector2 screen = WorldToScreen(p + m_worldOffset) + m_pixelOffset;
    GetTransform().SetPosition({screen.x, screen.y, 0.0f});
}

} // namespace Tovel::UI
