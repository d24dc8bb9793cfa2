/*
 * Takes a rectangle to one of its authored states, at once or by tweens. SetNewPos checks the
 * index, ends what is running, then sets alpha on the group and anchors, position and scale on the
 * rectangle, skipping whichever of the two is absent. The tweens run side by side for the same
 * duration.
 */
#include "game/ui/move_scale_fade_rect_tfm.h"

#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/ui/ui_tweens.h"

#include <string>

namespace Tovel::UI {

void MoveScaleFadeRectTfm::KillAll() {
    m_fadeTween.Kill();
    m_moveTween.Kill();
    m_scaleTween.Kill();
    m_anchorSequence.Kill();
}

void MoveScaleFadeRectTfm::SetNewPos(int _posIndex, bool _instant) {
    // Checked before anything changes, so a refused index leaves the current state and its tweens
    // as they were. The negative test comes first, as the cast would turn -1 into a huge number.
    if (_posIndex < 0 || static_cast<std::size_t>(_posIndex) >= posesArray.size()) {
        Engine::Log::Error(Describe() + ": no state " + std::to_string(_posIndex));
        return;
    }
    m_currentIndex = _posIndex;
    KillAll();
    const RectTfmSnapInfo& state = posesArray[static_cast<std::size_t>(_posIndex)];
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    Engine::RectTransform* rect = m_rectTfm.Get();
    const Engine::Vector3 scale{state.scale, state.scale, state.scale};

    if (_instant) {
        if (group != nullptr) {
            group->SetAlpha(state.alpha);
        }
        if (rect != nullptr) {
            rect->SetAnchorMin(state.anchorMin);
            rect->SetAnchorMax(state.anchorMax);
            rect->SetAnchoredPosition(state.anchoredPosition);
            rect->GetTransform().SetLocalScale(scale);
        }
        return;
    }
    if (group != nullptr) {
        // The finish callback hangs on the fade, so it is called only when there is a canvas
        // group.
        m_fadeTween = TweenAlpha(*group, state.alpha, m_duration)
                          .Easing(Engine::Ease::Linear)
                          .OnComplete([this] {
                              if (onTweenFinishAction) {
                                  onTweenFinishAction();
                              }
                          });
    }
    if (rect != nullptr) {
        // Both anchor corners move in one sequence, side by side, so one Kill ends them both.
        m_anchorSequence = Engine::TweenSystem::Of(GetEngine()).CreateSequence();
        m_anchorSequence
            .Append(TweenAnchorMin(*rect, state.anchorMin, m_duration).Easing(m_easeType))
            .Join(TweenAnchorMax(*rect, state.anchorMax, m_duration).Easing(m_easeType));
        m_anchorSequence.BindTo(*rect);
        m_moveTween = TweenAnchorPos(*rect, state.anchoredPosition, m_duration).Easing(m_easeType);
        m_scaleTween =
            Engine::TweenScale(rect->GetTransform(), scale, m_duration).Easing(m_easeType);
    }
}

} // namespace Tovel::UI
