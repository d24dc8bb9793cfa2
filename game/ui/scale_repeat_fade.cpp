#include "game/ui/scale_repeat_fade.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/ui/ui_tweens.h"

namespace Tovel::UI {

void ScaleRepeatFade::Start() {
    scaleSequence = Engine::TweenSystem::Of(GetEngine()).CreateSequence();
    if (Engine::CanvasGroup* group = m_group.Get()) {
        scaleSequence.Append(DOFade(*group, 0.0f, m_duration).SetEase(Engine::Ease::OutSine));
    }
    scaleSequence
        .Join(Engine::DOScale(GetTransform(), m_scale, m_duration).SetEase(Engine::Ease::OutSine))
        .AppendInterval(m_loopDelay);
    scaleSequence.SetLoops(-1, Engine::LoopType::Restart).SetLink(*this);
}

} // namespace Tovel::UI
