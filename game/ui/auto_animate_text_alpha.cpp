/*
 * Fades a label between two alphas along a curve. Start copies the label's colour and Update
 * rebuilds the whole colour from that copy, so a colour set on the label in between is
 * overwritten.
 */
#include "game/ui/auto_animate_text_alpha.h"

#include "engine/core/time.h"
#include "engine/math/maths.h"

namespace Tovel::UI {

void AutoAnimateTextAlpha::Start() {
    m_startTime = GetTime().GetTime();
    if (const Engine::Label* label = text.Get()) {
        currentColor = label->GetColor();
    }
}

void AutoAnimateTextAlpha::Update() {
    Engine::Label* label = text.Get();
    if (label == nullptr || alphas.size() < 2) {
        return;
    }
    const auto elapsed = static_cast<float>(GetTime().GetTime() - m_startTime);
    // With alphas 0.2 and 1, a curve value of 0.5 gives 0.6.
    const float alpha = Engine::Maths::Lerp(alphas[0], alphas[1], curve.Evaluate(elapsed * speed));
    label->SetColor(currentColor.WithAlpha(alpha));
}

} // namespace Tovel::UI
