#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/camera_component.h"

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

// Fits a camera's field of view and viewport.
class Camera3DResizer final : public ACameraResizer {
public:
    Camera3DResizer() : ACameraResizer(60.0f) {}
    Engine::Handle<Engine::CameraComponent> camera;
    void SetFOV(float fieldOfView) { SetTargetSize(fieldOfView); }
    float GetFOV() const { return TargetSize(); }
    void Awake() override;
    void OnDestroy() override;

protected:
    void ApplySize(float size) override;
    void ApplyViewport(Engine::ViewportRect viewport) override;
};

// Fits a camera's orthographic size and viewport.
class Camera2DResizer final : public ACameraResizer {
public:
    Camera2DResizer() : ACameraResizer(5.0f) {}
    Engine::Handle<Engine::CameraComponent> camera;
    void SetOrtographicSize(float size) { SetTargetSize(size); }
    float GetOrtographicSize() const { return TargetSize(); }
    void Awake() override;
    void OnDestroy() override;

protected:
    void ApplySize(float size) override;
    void ApplyViewport(Engine::ViewportRect viewport) override;
};

// Fits a virtual camera's field of view (first fit at its first frame).
class VCamera3DResizer final : public ACameraResizer {
public:
    VCamera3DResizer();
    Engine::Handle<Engine::VirtualCamera> camera;
    void SetFOV(float fieldOfView) { SetTargetSize(fieldOfView); }
    float GetFOV() const { return TargetSize(); }
    void Start() override;
    void OnDestroy() override;

protected:
    void ApplySize(float size) override;
    void ApplyViewport(Engine::ViewportRect) override {}
};

// Fits a virtual camera's orthographic size.
class VCamera2DResizer final : public ACameraResizer {
public:
    VCamera2DResizer();
    Engine::Handle<Engine::VirtualCamera> camera;
    void SetOrtographicSize(float size) { SetTargetSize(size); }
    float GetOrtographicSize() const { return TargetSize(); }
    void Awake() override;
    void OnDestroy() override;

protected:
    void ApplySize(float size) override;
    void ApplyViewport(Engine::ViewportRect) override {}
};

} // namespace Tovel
