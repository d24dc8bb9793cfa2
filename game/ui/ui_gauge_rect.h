#pragma once

#include "game/ui/ui_gauge_object.h"

namespace Tovel::UI {

// A rectangle covering a span of values on a gauge, stretched between the span's ratios along
// the axis (each end mirrored on its own with Invert). Its anchors across the axis stay as
// authored.
class UIGaugeRect : public UIGaugeObject {
public:
    float min() const { return m_min; }
    void SetMin(float value) { m_min = value; }
    float max() const { return m_max; }
    void SetMax(float value) { m_max = value; }
    float minRatio() const { return m_minRatio; }
    // The ratio of the span's end (kept in the inherited ratio).
    float maxRatio() const { return m_ratio; }
    void SetMaxRatio(float ratio) { m_ratio = ratio; }

    void Init() override;
    void Update() override;

private:
    float m_min = 0.0f;
    float m_max = 0.0f;
    float m_minRatio = 0.0f;
};

} // namespace Tovel::UI
