/*
 * Builds one looping tween sequence at start and kills it on destruction.
 */
#include "game/ui/scale_repeat_fade.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/ui/ui_tweens.h"

namespace Tovel::UI {

void ScaleRepeatFade::Start() {
    scaleSequence = Engine::TweenSystem::Of(GetEngine()).CreateSequence();
    if (Engine::CanvasGroup* group = m_group.Get()) {
        scaleSequence.Append(TweenAlpha(*group, 0.0f, m_duration).Easing(Engine::Ease::OutSine));
    }
    // Join runs the growth alongside the fade, and the wait then lengthens each cycle: 0.6 + 0.5 =
    // 1.1 seconds by default.
    scaleSequence
        .Join(Engine::TweenScale(GetTransform(), m_scale, m_duration).Easing(Engine::Ease::OutSine))
        .AppendWait(m_loopDelay);
    scaleSequence.Repeat(-1, Engine::LoopType::Restart).BindTo(*this);
}

} // namespace Tovel::UI
