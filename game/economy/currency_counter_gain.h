#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

#include <array>
#include <cstdint>

namespace Tovel {

// The bubble beside a counter that adds up recent gains ("+1.5K"): it slides in with the first
// gain, each further gain within its visible time adds to the total and bounces it, and it fades
// away once no gain has come for m_visibleTimer seconds, forgetting the total.
class CurrencyCounterGain : public Engine::Component {
public:
    // ---- Authored ----
    Engine::Handle<Engine::RectTransform> m_rectTfm;
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Vector2 m_hideOffset;
    float m_showDuration = 0.5f;
    float m_hideDuration = 1.0f;
    Engine::Ease m_showEase = Engine::Ease::OutQuad;
    Engine::Handle<Engine::Label> m_gainText;
    Engine::Handle<Engine::RectTransform> m_bubbleRect;
    Engine::Handle<Engine::RectTransform> m_spikeRect;
    Engine::Vector2 m_spikeHiddenPos;
    Engine::Vector2 m_spikeFinalPos;
    float m_punchScale = 0.15f;
    float m_visibleTimer = 2.5f;

    // Adds a gain (negative for a loss) to the total shown.
    void UpdateGain(std::int64_t gainValue);

    // Shown or fading out.
    bool IsVisible() const { return static_cast<bool>(m_hideRoutine); }
    std::int64_t currentGain() const { return m_currentGain; }

private:
    // [0] hidden = anchored position + m_hideOffset, [1] shown = anchored position.
    const std::array<Engine::Vector2, 2>& PosesArray();
    void Show();
    Engine::Routine HideRoutine();
    void SetAlpha(float alpha);
    float Alpha() const;

    std::array<Engine::Vector2, 2> m_posesArray{};
    bool m_posesBuilt = false;
    Engine::RoutineHandle m_hideRoutine;
    std::int64_t m_currentGain = 0;
    float m_currentTimer = 0.0f;
    bool m_fading = false;
    Engine::Tween m_scaleTween;
    Engine::Tween m_spikeTween;
    Engine::Tween m_showTween;
    Engine::Tween m_fadeTween;
};

} // namespace Tovel
