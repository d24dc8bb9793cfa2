#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

#include <array>
#include <functional>
#include <optional>

namespace Tovel::UI {

// Two-state slide-and-fade of a rectangle: shown at the position it has when first used, hidden
// at that position plus m_HideOffset, faded through the canvas group when one is set. Animated
// changes call onTweenFinishAction when they finish; instant ones never do.
class MoveAndFadeRectTransform : public Engine::Component {
public:
    std::function<void()> onTweenFinishAction;
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Handle<Engine::RectTransform> m_rectTfm;
    Engine::Vector2 m_HideOffset;
    Engine::Ease m_easeType = Engine::Ease::OutQuad;
    float m_duration = 0.5f;
    bool m_setActiveFalseWhenNotVisible = false;

    bool IsVisible() const { return m_isVisible; }
    bool UseMoveTween() const { return !(m_HideOffset == Engine::Vector2::Zero()); }
    bool UseFadeTween() const { return static_cast<bool>(m_canvasGroup); }
    // [0] hidden, [1] shown; fixed from the rectangle's position at the first read.
    const std::array<Engine::Vector2, 2>& PosesArray();

    void SetVisible(bool _visible, bool _instant);
    // Shown exactly when the index is 1.
    void SetVisible(int _posIndex, bool _instant) { SetVisible(_posIndex == 1, _instant); }

    void OnDestroy() override;

private:
    void FinishStep();

    Engine::Tween m_fadeTween;
    Engine::Tween m_moveTween;
    std::optional<std::array<Engine::Vector2, 2>> m_posesArray;
    bool m_isVisible = false;
};

} // namespace Tovel::UI
