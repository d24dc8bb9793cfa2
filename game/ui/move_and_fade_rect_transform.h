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

namespace Tovel::UI {

// [0] hidden = the rectangle's anchored position + hideOffset, [1] shown = its anchored position
// (from zero without a rectangle): the two places of an element that slides in and out.
std::array<Engine::Vector2, 2> HiddenAndShownPoses(const Engine::RectTransform* rect,
                                                   Engine::Vector2 hideOffset);

// Two-state (shown / hidden) slide and fade of a rectangle: the animated containers of every
// page and the top currency bar. The two positions are fixed at the first use, from wherever the
// rectangle is then, so it must first be used while at its shown position. Tweens run on
// unscaled time: pages still animate while the game is frozen for an ad.
class MoveAndFadeRectTransform : public Engine::Component {
public:
    // Called when an animated change finishes (never for an instant one).
    std::function<void()> onTweenFinishAction;

    // Authored set-up.
    void SetCanvasGroup(Engine::CanvasGroup* group) { m_canvasGroup = group; }
    void SetRectTransform(Engine::RectTransform* rect) { m_rectTfm = rect; }
    void SetHideOffset(Engine::Vector2 offset) { m_HideOffset = offset; }
    void SetEaseType(Engine::Ease ease) { m_easeType = ease; }
    void SetDuration(float seconds) { m_duration = seconds; }
    void SetSetActiveFalseWhenNotVisible(bool value) { m_setActiveFalseWhenNotVisible = value; }

    bool IsVisible() const { return m_isVisible; }
    bool UseMoveTween() const { return m_HideOffset != Engine::Vector2{}; }
    bool UseFadeTween() const { return m_canvasGroup.Get() != nullptr; }
    // [0] hidden position, [1] shown position; built on first read.
    const std::array<Engine::Vector2, 2>& PosesArray();

    void SetVisible(bool visible, bool instant);
    // Shown exactly when the index is 1.
    void SetVisible(int posIndex, bool instant) { SetVisible(posIndex == 1, instant); }

    void OnDestroy() override;

private:
    Engine::RectTransform* Rect();
    void OnFinish();

    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Handle<Engine::RectTransform> m_rectTfm;
    Engine::Vector2 m_HideOffset;
    Engine::Ease m_easeType = Engine::Ease::OutQuad;
    float m_duration = 0.5f;
    bool m_setActiveFalseWhenNotVisible = false;
    Engine::Tween m_fadeTween;
    Engine::Tween m_moveTween;
    std::array<Engine::Vector2, 2> m_posesArray{};
    bool m_posesBuilt = false;
    bool m_isVisible = false;
};

} // namespace Tovel::UI
