/*
 * Fits a camera's lens size and viewport to the shape of the screen. Update calls Fit when the
 * screen differs from the one last fitted, or when a flag forces it; Fit restores the default lens
 * and full viewport, then sends wider screens to LargestResize and narrower ones to NarrowResize.
 * Both get their numbers from FitToScreen and pass them to Apply, which records the size and
 * writes it through the subclass's virtual setters.
 */
#include "game/camera/camera_resizers.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"

#include <cmath>

namespace Tovel {

namespace {
bool Usable(float ratio) {
    return std::isfinite(ratio) && ratio > 0.0f;
}
} // namespace

ResizeFit FitToScreen(float current, float target, float targetSize, ResizeMode largest,
                      ResizeMode narrow) {
    ResizeFit fit{{}, targetSize};
    if (!Usable(current) || !Usable(target) || std::abs(current - target) < 1e-4f) {
        return fit;
    }
    if (current > target) {
        // A target of 0.5625 on a 1.125 screen gives r = 0.5: Crop starts the viewport at 0.25
        // with width 0.5, and Zoom halves the size.
        const float r = target / current;
        if (largest == ResizeMode::Crop) {
            fit.viewport = {(1.0f - r) / 2.0f, 0.0f, r, 1.0f};
        } else if (largest == ResizeMode::Zoom) {
            fit.size = r * targetSize;
        }
    } else {
        // Here r is below 1 again: a target of 0.5625 on a 0.45 screen gives 0.8, so Zoom raises a
        // size of 60 to 75.
        const float r = current / target;
        if (narrow == ResizeMode::Crop) {
            fit.viewport = {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
        } else if (narrow == ResizeMode::Zoom) {
            fit.size = targetSize / r;
        }
    }
    return fit;
}

int ACameraResizer::ScreenWidth() const {
    return static_cast<int>(Engine::RenderSystem::Of(GetEngine()).ScreenSize().x);
}

int ACameraResizer::ScreenHeight() const {
    return static_cast<int>(Engine::RenderSystem::Of(GetEngine()).ScreenSize().y);
}

void ACameraResizer::SetTargetSize(float size) {
    m_targetSize = size;
    m_changed = true;
}

void ACameraResizer::Update() {
    const Engine::Vector2 screen = Engine::RenderSystem::Of(GetEngine()).ScreenSize();
    if (!(screen == m_screenSize) || inAnimation || m_changed) {
        Fit();
    }
}

void ACameraResizer::OnScreenSizeChanged() {
    Fit();
}

void ACameraResizer::Fit() {
    m_changed = false;
    const Engine::Vector2 screen = Engine::RenderSystem::Of(GetEngine()).ScreenSize();
    // Guards the division below; the negated test refuses a NaN height too.
    if (!(screen.y > 0.0f)) {
        return;
    }
    const float current = screen.x / screen.y;
    const float target = targetAspectRatio.x / targetAspectRatio.y;
    m_screenSize = screen;
    // Runs before the early return, so a crop or zoom left by an earlier screen shape is undone
    // when the ratios now match.
    DefaultSize();
    if (!Usable(target) || std::abs(current - target) < 1e-4f) {
        return;
    }
    if (current > target) {
        LargestResize(current, target);
    } else {
        NarrowResize(current, target);
    }
}

void ACameraResizer::Apply(const ResizeFit& fit) {
    m_fittedSize = fit.size;
    ApplySize(fit.size);
    ApplyViewport(fit.viewport);
}

void ACameraResizer::DefaultSize() {
    Apply({{}, m_targetSize});
}

void ACameraResizer::LargestResize(float current, float target) {
    Apply(FitToScreen(current, target, m_targetSize, largestResizeMode, ResizeMode::None));
}

void ACameraResizer::NarrowResize(float current, float target) {
    Apply(FitToScreen(current, target, m_targetSize, ResizeMode::None, narrowResizeMode));
}

VCamera3DResizer::VCamera3DResizer() : ALensResizer(60.0f) {
    targetAspectRatio = {1242.0f, 2208.0f};
    narrowResizeMode = ResizeMode::Zoom;
}

VCamera2DResizer::VCamera2DResizer() : ALensResizer(5.0f) {
    targetAspectRatio = {16.0f, 9.0f};
}

} // namespace Tovel
