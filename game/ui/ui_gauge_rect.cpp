/*
 * Stretches a rectangle over a span of gauge values by moving its anchors each frame. Init copies
 * the gauge's limits, and Update turns the span into two ratios.
 */
#include "game/ui/ui_gauge_rect.h"

#include "engine/math/maths.h"
#include "game/ui/ui_gauge.h"

namespace Tovel::UI {

void UIGaugeRect::Init() {
    UIGaugeObject::Init();
    UIGauge* gauge = compass();
    Engine::RectTransform* rt = rect();
    if (gauge == nullptr || rt == nullptr) {
        return;
    }
    // Each set-up resets the span to the whole gauge, so a narrower one has to be set afterwards.
    m_min = gauge->min;
    m_max = gauge->max;
    rt->SetAnchoredPosition({0.0f, 0.0f});
    rt->SetPivot({0.5f, 0.5f});
}

void UIGaugeRect::Update() {
    UIGauge* gauge = compass();
    Engine::RectTransform* rt = rect();
    if (gauge == nullptr || rt == nullptr) {
        return;
    }
    m_minRatio = gauge->RatioOf(m_min);
    // The span's end is its value over the maximum, without the gauge's minimum taken off.
    m_ratio = gauge->Mirrored(UIGauge::SafeRatio(m_max, gauge->max));
    const int a = gauge->AxisIndex();
    Engine::Vector2 anchorMin = rt->GetAnchorMin();
    Engine::Vector2 anchorMax = rt->GetAnchorMax();
    (a == 0 ? anchorMin.x : anchorMin.y) = Engine::Maths::Clamp01(m_minRatio);
    (a == 0 ? anchorMax.x : anchorMax.y) = Engine::Maths::Clamp01(m_ratio);
    // With a gauge from 0 to 100, a span of 20 to 60 gives anchors 0.2 and 0.6.
    rt->SetAnchors(anchorMin, anchorMax);
}

} // namespace Tovel::UI
