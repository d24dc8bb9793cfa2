#pragma once

#include "engine/core/component.h"
#include "engine/math/easing.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace Tovel::UI {

// Pop-in / pop-out by scale of the animated axes: m_finalScale when shown, 0 when hidden. The
// object is inactive exactly while hidden once a hide has finished. Starts shown.
class TransformTweenAnim : public Engine::Component {
public:
    float m_finalScale = 1.0f;
    float m_tweenInTime = 0.3f;
    Engine::Ease m_easeInType = Engine::Ease::OutQuint;
    float m_tweenOutTime = 0.3f;
    Engine::Ease m_easeOutType = Engine::Ease::OutQuint;
    float m_tweenDelay = 0.0f;
    bool m_doX = true;
    bool m_doY = true;
    bool m_doZ = true;

    bool Shown() const { return m_shown; }
    // Animates; setting the current state does nothing (a cut tween is not restarted).
    void SetShown(bool shown);
    void Show(bool show, bool instant);

    void OnDestroy() override { m_scaleTween.Kill(); }

private:
    Engine::Vector3 TargetScale(bool shown) const;

    Engine::Tween m_scaleTween;
    bool m_shown = true;
};

} // namespace Tovel::UI
