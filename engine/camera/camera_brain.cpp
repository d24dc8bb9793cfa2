/*
 * Each update picks the best virtual camera, starts a blend or a cut if it changed, and writes the
 * resulting view to the brain's own object. A blend runs from a frozen starting view to the active
 * camera's current pose, so it follows a camera that is still moving. Noise is added last, on top
 * of the blended view.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "engine/render/camera_component.h"

namespace Tovel::Engine {

void CameraBrain::Cut() {
    m_blendFrom.reset();
    // Lasts until the next update, which clears it whether or not the camera changes.
    m_cutPending = true;
    if (VirtualCamera* active = m_active.Get()) {
        active->SnapToTarget();
    }
}

CameraBrain::View CameraBrain::ViewOf(const VirtualCamera& camera) {
    return {camera.StatePosition(), camera.StateRotation(), camera.fieldOfView,
            camera.orthographicSize};
}

CameraBrain::View CameraBrain::CurrentView() const {
    View view{GetTransform().GetPosition(), GetTransform().GetRotation()};
    if (const auto* camera = GetComponent<CameraComponent>()) {
        view.fieldOfView = camera->fieldOfView;
        view.orthographicSize = camera->orthographicSize;
    }
    return view;
}

void CameraBrain::Apply(const View& view) {
    GetTransform().SetPosition(view.position);
    GetTransform().SetRotation(view.rotation);
    if (auto* camera = GetComponent<CameraComponent>()) {
        camera->fieldOfView = view.fieldOfView;
        camera->orthographicSize = view.orthographicSize;
    }
}

void CameraBrain::UpdateBrain(float deltaTime) {
    VirtualCamera* best = CameraSystem::Of(GetEngine()).BestCamera();
    VirtualCamera* previous = m_active.Get();
    if (best != previous) {
        const CameraBlend blend = m_nextBlend.value_or(defaultBlend);
        // Used up by any change, even one that ends as a cut.
        m_nextBlend.reset();
        // With no previous camera there is nothing to blend from, so the first one shown snaps to
        // its target.
        if (previous != nullptr && best != nullptr && !blend.IsCut() && !m_cutPending) {
            // From the view as it is, so a change during a blend goes on smoothly.
            m_blendFrom = CurrentView();
            m_blend = blend;
            m_blendElapsed = 0.0f;
        } else {
            m_blendFrom.reset();
            if (best != nullptr) {
                best->SnapToTarget();
            }
        }
        // Set before the event, so listeners asking for the active camera get the new one.
        m_active = best != nullptr ? Handle<VirtualCamera>(*best) : Handle<VirtualCamera>();
        onCameraActivated.Raise(best, previous);
    }
    m_cutPending = false;
    // Read again because a listener may have destroyed the camera.
    VirtualCamera* active = m_active.Get();
    if (active == nullptr) {
        return;
    }
    View view = ViewOf(*active);
    if (m_blendFrom) {
        m_blendElapsed += deltaTime;
        // At weight 0.25, a field of view going from 60 to 40 stands at 55.
        const float w = m_blend.Weight(m_blendElapsed);
        view.position = Vector3::LerpUnclamped(m_blendFrom->position, view.position, w);
        view.rotation = Quaternion::Slerp(m_blendFrom->rotation, view.rotation, w);
        view.fieldOfView = Maths::LerpUnclamped(m_blendFrom->fieldOfView, view.fieldOfView, w);
        view.orthographicSize =
            Maths::LerpUnclamped(m_blendFrom->orthographicSize, view.orthographicSize, w);
        if (w >= 1.0f) {
            m_blendFrom.reset();
        }
    }
    if (CameraNoise* noise = active->Noise()) {
        noise->Advance(deltaTime);
        // The offset is turned into the view's own axes, using the rotation before the shake
        // alters it.
        view.position += view.rotation * noise->PositionOffset();
        view.rotation = view.rotation * noise->RotationOffset();
    }
    Apply(view);
}

void CameraBrain::OnEnable() {
    CameraSystem::Of(GetEngine()).Register(*this);
}

void CameraBrain::OnDisable() {
    CameraSystem::Of(GetEngine()).Unregister(*this);
}

} // namespace Tovel::Engine
