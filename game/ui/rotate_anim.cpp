/*
 * Starts one endlessly repeating relative rotation on the chosen object and ends it when this
 * component is destroyed.
 */
#include "game/ui/rotate_anim.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace Tovel::UI {

void RotateAnim::Start() {
    m_rotateEuler = GetTransform().GetLocalEulerAngles();
    Engine::GameObject* spun = m_rotateTFM.Get();
    if (spun == nullptr) {
        return;
    }
    // Unselected axes get no turn.
    const Engine::Vector3 turn{m_xAxis ? 360.0f : 0.0f, m_yAxis ? 360.0f : 0.0f,
                               m_zAxis ? 360.0f : 0.0f};
    // With only m_zAxis set, each cycle turns by (0, 0, 360).
    Engine::TweenLocalRotationBy(spun->GetTransform(), turn, m_rotationTime)
        .Repeat(-1, Engine::LoopType::Restart);
}

// The kill goes by target, so it isn't limited to the tween made in Start.
void RotateAnim::OnDestroy() {
    if (Engine::GameObject* spun = m_rotateTFM.Get()) {
        Engine::TweenSystem::Of(GetEngine()).KillByTarget(&spun->GetTransform());
    }
}

} // namespace Tovel::UI
