#include "game/ui/move_and_fade_rect_transform.h"

#include "engine/core/game_object.h"
#include "game/ui/ui_tweens.h"

namespace Tovel::UI {

const std::array<Engine::Vector2, 2>& MoveAndFadeRectTransform::PosesArray() {
    if (!m_posesArray) {
        const Engine::RectTransform* rect = m_rectTfm.Get();
        const Engine::Vector2 shown =
            rect != nullptr ? rect->GetAnchoredPosition() : Engine::Vector2::Zero();
        m_posesArray = std::array<Engine::Vector2, 2>{shown + m_HideOffset, shown};
    }
    return *m_posesArray;
}

void MoveAndFadeRectTransform::SetVisible(bool _visible, bool _instant) {
    m_isVisible = _visible;
    m_fadeTween.Kill();
    const bool move = UseMoveTween() && m_rectTfm;
    if (move) {
        m_moveTween.Kill();
    }
    const float alpha = _visible ? 1.0f : 0.0f;
    const Engine::Vector2 position = move ? PosesArray()[_visible ? 1 : 0] : Engine::Vector2{};

    if (_instant) {
        if (Engine::CanvasGroup* group = m_canvasGroup.Get()) {
            group->SetAlpha(alpha);
        }
        if (move) {
            m_rectTfm->SetAnchoredPosition(position);
        }
        if (m_setActiveFalseWhenNotVisible) {
            GetGameObject().SetActive(_visible);
        }
        return;
    }

    if (m_setActiveFalseWhenNotVisible && _visible) {
        GetGameObject().SetActive(true);
    }
    Engine::CanvasGroup* group = m_canvasGroup.Get();
    if (group != nullptr) {
        m_fadeTween =
            DOFade(*group, alpha, m_duration).SetEase(Engine::Ease::Linear).OnComplete([this] {
                FinishStep();
            });
    }
    if (move) {
        m_moveTween = DOAnchorPos(*m_rectTfm, position, m_duration).SetEase(m_easeType);
        if (group == nullptr) {
            m_moveTween.OnComplete([this] { FinishStep(); });
        }
    }
}

void MoveAndFadeRectTransform::FinishStep() {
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
