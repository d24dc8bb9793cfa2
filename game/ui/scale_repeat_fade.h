#pragma once

#include "engine/canvas/canvas.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"

namespace Tovel::UI {

// An endless ripple from start: fade out while growing to m_scale, wait, start again.
class ScaleRepeatFade : public Engine::Component {
public:
    Engine::Handle<Engine::CanvasGroup> m_group;
    float m_scale = 2.0f;
    float m_duration = 0.6f;
    float m_loopDelay = 0.5f;

    void Start() override;
    void OnDestroy() override { scaleSequence.Kill(); }

    Engine::Sequence scaleSequence;
};

} // namespace Tovel::UI
