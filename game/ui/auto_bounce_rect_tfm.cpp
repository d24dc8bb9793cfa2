/*
 * Runs a repeating punch of a rect transform's scale from enabling to disabling, with m_seq
 * holding the current sequence.
 */
#include "game/ui/auto_bounce_rect_tfm.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"

namespace Tovel::UI {

void AutoBounceRectTfm::LaunchBounce() {
    Engine::RectTransform* rect = m_rectTfm.Get();
    if (rect == nullptr) {
        return;
    }
    // The old sequence repeats without end, so a second launch has to kill it or both would work
    // on the same scale.
    m_seq.Kill();
    m_seq = Engine::TweenSystem::Of(GetEngine()).CreateSequence();
    m_seq
        .Append(Engine::PunchScale(rect->GetTransform(), {m_punch, m_punch, m_punch}, m_duration,
                                   m_vibrato, m_elasticity))
        .AppendWait(m_delay / 2.0f);
    // At the default values the first round is 0.75 s of waiting, 0.8 s of punch and 0.75 s of
    // waiting.
    m_seq.Delay(m_delay / 2.0f).Repeat(-1, Engine::LoopType::Restart).BindTo(*this);
}

void AutoBounceRectTfm::OnDisable() {
    m_seq.Kill();
    if (Engine::RectTransform* rect = m_rectTfm.Get()) {
        // The kill may come in mid-punch, so the scale is set outright.
        rect->GetTransform().SetLocalScale(Engine::Vector3::One());
    }
}

} // namespace Tovel::UI
