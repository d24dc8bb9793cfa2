#include "game/ui/auto_move_object.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"

namespace Tovel::UI {

void AutoMoveObject::StartTween() {
    m_tween.Kill();
    Engine::GameObject* target = m_target.Get();
    if (target == nullptr || m_localPoses.size() < 2) {
        return;
    }
    Engine::Transform& transform = target->GetTransform();
    transform.SetLocalPosition(m_localPoses[0]);
    // The tween is linked to the moved object (it dies with it); this component kills it when
    // it goes itself.
    m_tween = Engine::TweenLocalPosition(transform, m_localPoses[1], m_duration)
                  .Easing(m_ease)
                  .Delay(m_currentPause)
                  .UseRealTime()
                  .Repeat(m_Yoyo ? 2 : 1, Engine::LoopType::Yoyo)
                  .OnComplete([this] { StartTween(); });
    m_currentPause = m_pause;
}

void AutoMoveObject::OnEnable() {
    m_currentPause = m_delay;
    StartTween();
}

void AutoMoveObject::OnDisable() {
    m_tween.Pause();
}

void AutoMoveObject::OnDestroy() {
    m_tween.Kill();
}

} // namespace Tovel::UI
