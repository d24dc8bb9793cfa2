/*
 * Shows or hides an object by scaling it on the chosen axes. Show either applies the end state at
 * once or goes through SetShown, which starts a tween; a change by either path kills the running
 * tween and records the state in m_shown. The object is activated before it grows and, when
 * tweened, deactivated only after it has shrunk.
 */
#include "game/ui/transform_tween_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"

namespace Tovel::UI {

Engine::Vector3 TransformTweenAnim::TargetScale(bool shown) const {
    const float value = shown ? m_finalScale : 0.0f;
    // Unselected axes keep their current scale: with only m_doX and a final scale of 1, (0.5, 2,
    // 2) becomes (1, 2, 2).
    Engine::Vector3 scale = GetTransform().GetLocalScale();
    if (m_doX) {
        scale.x = value;
    }
    if (m_doY) {
        scale.y = value;
    }
    if (m_doZ) {
        scale.z = value;
    }
    return scale;
}

void TransformTweenAnim::Show(bool show, bool instant) {
    if (!instant) {
        SetShown(show);
        return;
    }
    m_scaleTween.Kill();
    m_shown = show;
    GetGameObject().SetActive(show);
    GetTransform().SetLocalScale(TargetScale(show));
}

void TransformTweenAnim::SetShown(bool shown) {
    // Asking again for the same state leaves a running tween undisturbed.
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    m_scaleTween.Kill();
    if (shown) {
        // Growth starts from 0 on the chosen axes even when it interrupts a hide.
        GetTransform().SetLocalScale(TargetScale(false));
        GetGameObject().SetActive(true);
    }
    m_scaleTween = Engine::TweenScale(GetTransform(), TargetScale(shown),
                                      shown ? m_tweenInTime : m_tweenOutTime)
                       .Easing(shown ? m_easeInType : m_easeOutType)
                       .Delay(m_tweenDelay)
                       .OnComplete([this] {
                           if (!m_shown) {
                               GetGameObject().SetActive(false);
                           }
                       });
}

} // namespace Tovel::UI
