#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/camera_component.h"

#include <type_traits>

namespace Tovel {

// How a resizer adapts a camera to a screen wider or narrower than its target shape. The
// virtual-camera kinds only zoom: Crop reads as None for them.
enum class ResizeMode { None = 0, Crop = 1, Zoom = 2 };

// What a fit gives: the viewport (fractions of the screen) and the lens size (field of view or
// orthographic size).
struct ResizeFit {
    Engine::ViewportRect viewport;
    float size = 0.0f;
};

// The fit of a lens of `targetSize` made for the `targetRatio` (width over height) on a screen
// of `currentRatio`: a pillar box or a smaller size on wider screens, a letter box or a larger
// size on narrower ones; nothing when the ratios are about equal or either is not usable.
ResizeFit FitToScreen(float currentRatio, float targetRatio, float targetSize,
                      ResizeMode largestResizeMode, ResizeMode narrowResizeMode);

// The family of resizers: each frame when the screen's size changed (or always with
// inAnimation, or after the target size was set) it fits its camera to the screen's shape.
class ACameraResizer : public Engine::Component {
public:
    Engine::Vector2 targetAspectRatio{9.0f, 16.0f};
    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::None;
    bool inAnimation = false;

    Engine::Vector2 screenSize() const { return m_screenSize; }
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The lens size the last fit gave.
    float FittedSize() const { return m_fittedSize; }

    void OnScreenSizeChanged();
    void DefaultSize();
    void LargestResize(float currentRatio, float targetRatio);
    void NarrowResize(float currentRatio, float targetRatio);

    void Update() override;

protected:
    explicit ACameraResizer(float targetSize)
        : m_targetSize(targetSize), m_fittedSize(targetSize) {}
    void SetTargetSize(float size);
    float TargetSize() const { return m_targetSize; }
    // Writes the lens size and, for the kinds that crop, the viewport.
    virtual void ApplySize(float size) = 0;
    virtual void ApplyViewport(Engine::ViewportRect viewport) = 0;
    void Fit();

private:
    void Apply(const ResizeFit& fit);

    float m_targetSize;
    float m_fittedSize;
    bool m_changed = false;
    Engine::Vector2 m_screenSize;
};

// A resizer of one kind of camera and one of its lens values; only a scene camera has a viewport
// to crop.
template <typename CameraKind, float CameraKind::*Lens>
class ALensResizer : public ACameraResizer {
public:
    Engine::Handle<CameraKind> camera;

    // The camera gets the target size back.
    void OnDestroy() override { ApplySize(TargetSize()); }

protected:
    explicit ALensResizer(float targetSize) : ACameraResizer(targetSize) {}
    // The camera on the same object when none was given, then the first fit.
    void FindCameraAndFit() {
        if (!camera) {
            camera = GetComponent<CameraKind>();
        }
        Fit();
    }
    void ApplySize(float size) override {
        if (CameraKind* c = camera.Get()) {
            c->*Lens = size;
        }
    }
    void ApplyViewport(Engine::ViewportRect viewport) override {
        if constexpr (std::is_same_v<CameraKind, Engine::CameraComponent>) {
            if (CameraKind* c = camera.Get()) {
                c->viewport = viewport;
            }
        }
    }
};

// Fits a camera's field of view and viewport.
class Camera3DResizer final
    : public ALensResizer<Engine::CameraComponent, &Engine::CameraComponent::fieldOfView> {
public:
    Camera3DResizer() : ALensResizer(60.0f) {}
    void SetFOV(float fieldOfView) { SetTargetSize(fieldOfView); }
    float GetFOV() const { return TargetSize(); }
    void Awake() override { FindCameraAndFit(); }
};

// Fits a camera's orthographic size and viewport.
class Camera2DResizer final
    : public ALensResizer<Engine::CameraComponent, &Engine::CameraComponent::orthographicSize> {
public:
    Camera2DResizer() : ALensResizer(5.0f) {}
    void SetOrtographicSize(float size) { SetTargetSize(size); }
    float GetOrtographicSize() const { return TargetSize(); }
    void Awake() override { FindCameraAndFit(); }
};

// Fits a virtual camera's field of view (first fit at its first frame).
class VCamera3DResizer final
    : public ALensResizer<Engine::VirtualCamera, &Engine::VirtualCamera::fieldOfView> {
public:
    VCamera3DResizer();
    void SetFOV(float fieldOfView) { SetTargetSize(fieldOfView); }
    float GetFOV() const { return TargetSize(); }
    void Start() override { FindCameraAndFit(); }
};

// Fits a virtual camera's orthographic size.
class VCamera2DResizer final
    : public ALensResizer<Engine::VirtualCamera, &Engine::VirtualCamera::orthographicSize> {
public:
    VCamera2DResizer();
    void SetOrtographicSize(float size) { SetTargetSize(size); }
    float GetOrtographicSize() const { return TargetSize(); }
    void Awake() override { FindCameraAndFit(); }
};

} // namespace Tovel
