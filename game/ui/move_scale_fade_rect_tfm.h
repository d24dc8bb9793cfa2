#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

#include <functional>
#include <string>
#include <vector>

namespace Tovel::UI {

// One authored state of a MoveScaleFadeRectTfm.
struct RectTfmSnapInfo {
    std::string stateName;
    Engine::Vector2 anchoredPosition;
    Engine::Vector2 anchorMin{0.5f, 0.5f};
    Engine::Vector2 anchorMax{0.5f, 0.5f};
    float scale = 1.0f;
    float alpha = 1.0f;
};

// Moves, scales, re-anchors and fades a rectangle between any number of authored states. State 0
// counts as visible. Animated changes call onTweenFinishAction when the fade ends; instant ones
// never do.
class MoveScaleFadeRectTfm : public Engine::Component {
public:
    std::function<void()> onTweenFinishAction;
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Handle<Engine::RectTransform> m_rectTfm;
    std::vector<RectTfmSnapInfo> posesArray;
    Engine::Ease m_easeType = Engine::Ease::OutQuad;
    float m_duration = 0.5f;

    bool IsVisible() const { return m_currentIndex == 0; }
    // An index outside the authored states is refused with an error.
    void SetNewPos(int _posIndex, bool _instant);

    void OnDestroy() override { KillAll(); }

private:
    void KillAll();

    Engine::Tween m_fadeTween;
    Engine::Tween m_moveTween;
    Engine::Tween m_scaleTween;
    Engine::Sequence m_anchorSequence;
    int m_currentIndex = 0;
};

} // namespace Tovel::UI
