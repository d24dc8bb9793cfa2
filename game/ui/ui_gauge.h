#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace Tovel::UI {

class UIGaugeObject;

// A rectangle along one axis that maps values onto its length: a value v sits at ratio
// (v - min) / max (mirrored with Invert). Markers and range rectangles below it register
// themselves each time they become active and unregister when destroyed.
class UIGauge : public Engine::Component {
public:
    enum class EAxis { Horizontal = 0, vertical = 1 };
    enum class EDirection { Default = 0, Invert = 1 };

    Engine::Handle<Engine::RectTransform> m_container;
    EAxis axis = EAxis::Horizontal;
    EDirection direction = EDirection::Default;
    float min = 0.0f;
    float max = 0.0f;

    // The container's length along the axis; -1 until set up with a container.
    float size() const { return m_size; }
    int AxisIndex() const { return axis == EAxis::Horizontal ? 0 : 1; }
    // The ratio of a value on this gauge, unclamped and mirrored with Invert. A zero (or not
    // finite) maximum maps nothing, and a value that is not a number has no place: both read 0,
    // so a gauge never draws at NaN.
    float RatioOf(float value) const { return Mirrored(SafeRatio(value - min, max)); }
    float Mirrored(float ratio) const;
    static float SafeRatio(float numerator, float divisor);

    // Measures the container and sets up every registered object, in list order.
    virtual void Init();

    // A copy of the template inside the container, set up with the sibling index and value
    // source (none: its fixed distance), listed once. Null when the template holds no gauge
    // object (logged).
    UIGaugeObject* AddMarker(const Engine::Template& marker, int order,
                             std::function<float()> getter);
    // False when the object belongs to another gauge or is already listed.
    bool Register(UIGaugeObject& marker);
    // False when not listed (entries of objects already destroyed are dropped too).
    bool Unregister(UIGaugeObject& marker);
    // Destroys the object's scene object and takes it off the list; false when not listed.
    bool Remove(UIGaugeObject& marker);
    // Destroys and unlists, last first, every object of exactly that type (not subclasses).
    void Clear(const std::type_info& markerType);
    template <typename T>
    void Clear() {
        Clear(typeid(T));
    }
    void Clear();

    const std::vector<Engine::Handle<UIGaugeObject>>& Objects() const { return m_objects; }
    bool IsListed(const UIGaugeObject& marker) const;

    void OnEnable() override { Init(); }

private:
    template <typename Match>
    void ClearWhere(Match&& match);

    float m_size = -1.0f;
    std::vector<Engine::Handle<UIGaugeObject>> m_objects;
};

} // namespace Tovel::UI
