/*
 * Scales a virtual camera's follow offset by a factor worked out from the screen's shape, again
 * whenever the screen size changes.
 */
#include "game/camera/follow_distance_fit.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

namespace Tovel {

float FollowDistanceFit::FactorFor(float current, float target, float minimumFactor, float slack) {
    if (!(current > target) || !std::isfinite(current) || !(target > 0.0f)) {
        return 1.0f;
    }
    return std::clamp(slack * target / current, std::clamp(minimumFactor, 0.0f, 1.0f), 1.0f);
}

void FollowDistanceFit::Awake() {
    if (!camera) {
        camera = GetComponent<Engine::VirtualCamera>();
    }
    if (const Engine::VirtualCamera* c = camera.Get()) {
        // Kept once as the base for each fit; scaling the current offset instead would compound
        // the factor at every resize.
        m_baseOffset = c->followOffset;
    }
}

void FollowDistanceFit::Update() {
    if (!(Engine::RenderSystem::Of(GetEngine()).ScreenSize() == m_screenSize)) {
        Fit();
    }
}

void FollowDistanceFit::Fit() {
    m_screenSize = Engine::RenderSystem::Of(GetEngine()).ScreenSize();
    if (!(m_screenSize.y > 0.0f) || !(targetAspectRatio.y > 0.0f)) {
        return;
    }
    m_factor = FactorFor(m_screenSize.x / m_screenSize.y, targetAspectRatio.x / targetAspectRatio.y,
                         minimumFactor, slack);
    if (Engine::VirtualCamera* c = camera.Get()) {
        c->followOffset = FittedOffset();
    }
}

} // namespace Tovel
