#include "game/ui/ui_follower.h"

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "game/app/application_manager.h"

#include <cmath>

namespace Tovel::UI {

namespace {

// One smoothed axis: the first frame starts from the followed coordinate itself.
float Smooth(float& remembered, float target, float speed) {
    if (std::isinf(remembered)) {
        remembered = target;
    }
    remembered = Engine::Mathf::Lerp(remembered, target, speed);
    return remembered;
}

} // namespace

Engine::Vector2 UIFollower::WorldToScreenPoint(Engine::Vector3 world) {
    Engine::Engine& engine = Engine::Engine::Current();
    const Engine::Vector2 screenSize = Engine::CanvasSystem::Of(engine).GetScreenSize();
    const Engine::Vector3 screen =
        ApplicationManager::mainCamera().WorldToScreenPoint(world, screenSize);
    return {screen.x, screen.y};
}

void UIFollower::UpdateFollow(bool instant) {
    Engine::GameObject* followed = transformToFollow.Get();
    if (followed == nullptr) {
        return;
    }
    Engine::Vector3 p = followed->GetTransform().GetPosition();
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
    const Engine::Vector2 screen = WorldToScreenPoint(p + m_worldOffset) + m_pixelOffset;
    GetTransform().SetPosition({screen.x, screen.y, 0.0f});
}

} // namespace Tovel::UI
