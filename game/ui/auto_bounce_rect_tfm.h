#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/tween/tween.h"

namespace Tovel::UI {

// An endless decorative bounce while active: after half the delay, a punch of the scale, then
// half the delay again, over and over. Becoming inactive stops it and puts the scale back to 1.
class AutoBounceRectTfm : public Engine::Component {
public:
    Engine::Handle<Engine::RectTransform> m_rectTfm;
    float m_punch = 0.5f;
    float m_duration = 0.8f;
    int m_vibrato = 6;
    float m_elasticity = 0.6f;
    float m_delay = 1.5f;

    void LaunchBounce();

    void OnEnable() override { LaunchBounce(); }
    void OnDisable() override;

private:
    Engine::Sequence m_seq;
};

} // namespace Tovel::UI
