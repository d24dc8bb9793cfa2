#pragma once

#include "game/ui/ui_gauge_object.h"

namespace Tovel::UI {

// A mark at one value: fixed, or read from its value source each frame. Drawn at the start or
// the end of the axis when its value is outside the gauge; its ratio keeps the real value.
class UIGaugeMarker : public UIGaugeObject {
public:
    float m_distance = 0.0f;

    // The value source's result when tracked, else the fixed value.
    float distance() const { return isTracked() ? m_getter() : m_distance; }
    // Refused with a warning on a tracked marker.
    void SetDistance(float distance);

    void Init() override;
    void Update() override;
};

} // namespace Tovel::UI
