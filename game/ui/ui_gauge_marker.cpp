/*
 * Places a mark along its gauge. Init pins the anchors to the start of the axis, and Update then
 * turns the current value into an anchored offset from there, so the offset is right only with
 * those anchors.
 */
#include "game/ui/ui_gauge_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/maths.h"
#include "game/ui/ui_gauge.h"

namespace Tovel::UI {

void UIGaugeMarker::SetDistance(float distance) {
    if (isTracked()) {
        Engine::Log::Warning("UIGaugeMarker - Trying to change 'distance' field of '" +
                             GetGameObject().GetName() + "' but this filed is marked as tracked");
        return;
    }
    m_distance = distance;
}

void UIGaugeMarker::Init() {
    UIGaugeObject::Init();
    UIGauge* gauge = compass();
    Engine::RectTransform* rt = rect();
    if (gauge == nullptr || rt == nullptr) {
        return;
    }
    // Only the gauge's axis is pinned to 0; the anchors across it keep their values.
    const int a = gauge->AxisIndex();
    Engine::Vector2 anchorMin = rt->GetAnchorMin();
    Engine::Vector2 anchorMax = rt->GetAnchorMax();
    (a == 0 ? anchorMin.x : anchorMin.y) = 0.0f;
    (a == 0 ? anchorMax.x : anchorMax.y) = 0.0f;
    rt->SetAnchors(anchorMin, anchorMax);
}

void UIGaugeMarker::Update() {
    UIGauge* gauge = compass();
    Engine::RectTransform* rt = rect();
    if (gauge == nullptr || rt == nullptr) {
        return;
    }
    m_ratio = gauge->RatioOf(distance());
    Engine::Vector2 position = rt->GetAnchoredPosition();
    // On a gauge 200 long, ratio 0.25 gives 50, while 1.3 is drawn at 200 with m_ratio still 1.3.
    const float along = gauge->size() * Engine::Maths::Clamp01(m_ratio);
    (gauge->AxisIndex() == 0 ? position.x : position.y) = along;
    rt->SetAnchoredPosition(position);
}

} // namespace Tovel::UI
