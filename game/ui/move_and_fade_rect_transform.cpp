/*
 * Slides and fades a rectangle between a hidden and a shown place. SetVisible ends the running
 * tweens, takes the target from PosesArray and either writes it at once or starts new tweens to
 * it; OnFinish then settles the active state and tells the listener. The two places are worked out
 * once, from the rectangle's position at the first call, and kept.
 */
#include "game/ui/move_and_fade_rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"

namespace Tovel::UI {

std::array<Engine::Vector2, 2> HiddenAndShownPoses(const Engine::RectTransform* rect,
                                                   Engine::Vector2 hideOffset) {
    const Engine::Vector2 shown = rect != nullptr ? rect->GetAnchoredPosition() : Engine::Vector2{};
    // At (0, 100) with an offset of (0, -300), hidden is (0, -200) and shown is (0, 100).
    return {shown + hideOffset, shown};
}

Engine::RectTransform* MoveAndFadeRectTransform::Rect() {
    // Its own rectangle unless another is authored; looked up at first use, which can come
    // before this component has woken (a page hides its containers in its own creation step).
    if (!m_rectTfm) {
        m_rectTfm = GetComponent<Engine::RectTransform>();
    }
    return m_rectTfm.Get();
}

const std::array<Engine::Vector2, 2>& MoveAndFadeRectTransform::PosesArray() {
    // Built once: a later build could take a rectangle in mid-slide for the shown place. Changing
    // the offset or the rectangle afterwards leaves the poses as they are.
    if (!m_posesBuilt) {
        m_posesBuilt = true;
        m_posesArray = HiddenAndShownPoses(Rect(), m_HideOffset);
    }
    return m_posesArray;
}

void MoveAndFadeRectTransform::SetVisible(bool visible, bool instant) {
    m_isVisible = visible;
    m_fadeTween.Kill();
    if (UseMoveTween()) {
        m_moveTween.Kill();
    }
    const float alpha = visible ? 1.0f : 0.0f;
    const Engine::Vector2 position = PosesArray()[visible ? 1 : 0];
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    Engine::RectTransform* rect = Rect();
    const bool move = UseMoveTween() && rect != nullptr;

    if (instant) {
        if (group != nullptr) {
            group->SetAlpha(alpha);
        }
        if (move) {
            rect->SetAnchoredPosition(position);
        }
        if (m_setActiveFalseWhenNotVisible) {
            GetGameObject().SetActive(visible);
        }
        return;
    }

    // Active before the tweens start, so that the entrance is seen; when hiding, the object stays
    // active until OnFinish.
    if (m_setActiveFalseWhenNotVisible && visible) {
        GetGameObject().SetActive(true);
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(GetEngine());
    if (group != nullptr) {
        // The getter and setter hold a handle, not the group itself, and check it on each call, so
        // a destroyed group is skipped.
        m_fadeTween = tweens
                          .To([h = m_canvasGroup] { return h ? h->GetAlpha() : 0.0f; },
                              [h = m_canvasGroup](float a) {
                                  if (h) {
                                      h->SetAlpha(a);
                                  }
                              },
                              alpha, m_duration)
                          .Easing(Engine::Ease::Linear)
                          .UseRealTime()
                          .BindTo(*this)
                          .OnComplete([this] { OnFinish(); });
    }
    if (move) {
        m_moveTween =
            tweens
                .To([h = m_rectTfm] { return h ? h->GetAnchoredPosition() : Engine::Vector2{}; },
                    [h = m_rectTfm](Engine::Vector2 p) {
                        if (h) {
                            h->SetAnchoredPosition(p);
                        }
                    },
                    position, m_duration)
                .Easing(m_easeType)
                .UseRealTime()
                .BindTo(*this);
        // Just one tween reports the end: the fade when there is a group, else the slide.
        // Otherwise the listener would be told twice.
        if (group == nullptr) {
            m_moveTween.OnComplete([this] { OnFinish(); });
        }
    }
}

void MoveAndFadeRectTransform::OnFinish() {
    // Uses the latest requested state, and sets it before the listener runs.
    if (m_setActiveFalseWhenNotVisible) {
        GetGameObject().SetActive(m_isVisible);
    }
    if (onTweenFinishAction) {
        onTweenFinishAction();
    }
}

void MoveAndFadeRectTransform::OnDestroy() {
    m_fadeTween.Kill();
    m_moveTween.Kill();
}

} // namespace Tovel::UI
