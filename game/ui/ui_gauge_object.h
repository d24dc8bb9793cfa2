#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <functional>

namespace Tovel::UI {

class UIGauge;

// The base of everything placed on a gauge. It finds its gauge (the nearest above) and its own
// rectangle each time it becomes active, and registers itself there.
class UIGaugeObject : public Engine::Component {
public:
    // A value source read every frame.
    using UICompassObjectTracker = std::function<float()>;

    UIGauge* compass() const { return m_compass.Get(); }
    void SetCompass(UIGauge* gauge) { m_compass = gauge; }
    Engine::RectTransform* rect() const { return m_rect.Get(); }
    // The last ratio computed, unclamped.
    float ratio() const { return m_ratio; }
    int order() const { return m_order; }
    // Moves the object among its siblings: -1 (or any negative) to the last place.
    void SetOrder(int order);
    bool isTracked() const { return static_cast<bool>(m_getter); }

    virtual void Init();
    void Setup(int sibilingIndex, UICompassObjectTracker getter);

    void OnEnable() override { Init(); }
    void OnDestroy() override;

protected:
    Engine::Handle<UIGauge> m_compass;
    Engine::Handle<Engine::RectTransform> m_rect;
    float m_ratio = 0.0f;
    int m_order = 0;
    UICompassObjectTracker m_getter;
};

} // namespace Tovel::UI
