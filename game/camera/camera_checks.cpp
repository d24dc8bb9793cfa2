/*
 * Polls the keyboard each frame and passes requests on: the shake goes to the effects manager held
 * by handle, the showing to CameraManager, whose own routine does the timing, so nothing here
 * waits.
 */
#include "game/camera/camera_checks.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "game/camera/camera_manager.h"
#include "game/world/fx_manager.h"
#include "game/world/trade_behaviour.h"

#include <limits>

namespace Tovel {

void CameraChecks::Update() {
    const Engine::Input& input = Engine::InputSystem::Of(GetEngine()).GetInput();
    if (input.GetKeyDown(Engine::Key::F9)) {
        if (FXManager* effects = fx.Get()) {
            effects->ShakeScreen(ShakePreset::Hard);
        }
    }
    if (input.GetKeyDown(Engine::Key::F10)) {
        ShowNearestPost();
    }
}

void CameraChecks::ShowNearestPost() {
    const CameraManager* manager = CameraManager::Instance();
    // Without a camera manager or a player there is no point to measure from, and the key does
    // nothing.
    const Engine::GameObject* player =
        manager != nullptr ? manager->m_defaultTarget.Get() : nullptr;
    if (player == nullptr) {
        return;
    }
    const Engine::Vector3 from = player->GetTransform().GetPosition();
    TradeBehaviour* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (TradeBehaviour* post : GetEngine().FindObjectsOfType<TradeBehaviour>()) {
        // Squared distances order the same way as real ones and need no square root.
        const float d = (post->GetTransform().GetPosition() - from).SqrMagnitude();
        if (d < best) {
            best = d;
            nearest = post;
        }
    }
    if (nearest != nullptr) {
        // Player weight 0 centres the view on the post alone.
        CameraManager::ShowTarget(CameraTarget(nearest->GetGameObject(), 1.0f, 0.0f, 1.5f),
                                  ShowSeconds);
    }
}

} // namespace Tovel
