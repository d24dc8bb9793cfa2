#pragma once

#include "engine/camera/camera_blend.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <optional>

namespace Tovel::Engine {

// Drives the camera on its object (a CameraComponent) from the virtual cameras: each frame,
// after routines and tweens and before late updates (so whatever follows the screen reads this
// frame's view), it shows the live virtual camera of highest priority (on a tie, the one whose
// priority changed or that was enabled last). A change blends from the view as it was to the
// new camera with the default blend (or the one asked for the next change), or cuts. The shown
// camera's noise shakes the view.
class CameraBrain final : public Component {
public:
    CameraBlend defaultBlend{BlendCurve::EaseInOut, 1.0f};

    // The camera now shown and the one it replaces (either may be null).
    Event<VirtualCamera*, VirtualCamera*> onCameraActivated;

    VirtualCamera* ActiveCamera() const { return m_active.Get(); }
    bool IsBlending() const { return m_blendFrom.has_value(); }
    // The next change of camera blends this way instead of the default.
    void SetNextBlend(CameraBlend blend) { m_nextBlend = blend; }
    // Ends any blend at once and puts the shown camera straight on its target: the view jumps,
    // as after a teleport. Also makes the next change of camera, if it happens this frame, a cut.
    void Cut();

    // Runs one update of the brain (the camera system calls it each frame).
    void UpdateBrain(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct View {
        Vector3 position;
        Quaternion rotation = Quaternion::Identity();
        float fieldOfView = 60.0f;
        float orthographicSize = 5.0f;
    };
    static View ViewOf(const VirtualCamera& camera);
    View CurrentView() const;
    void Apply(const View& view);

    Handle<VirtualCamera> m_active;
    std::optional<CameraBlend> m_nextBlend;
    std::optional<View> m_blendFrom;
    CameraBlend m_blend;
    float m_blendElapsed = 0.0f;
    bool m_cutPending = false;
};

} // namespace Tovel::Engine
