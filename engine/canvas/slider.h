#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/selectable.h"
#include "engine/core/event.h"

namespace Tovel::Engine {

// A value from min to max set by pressing and dragging along the slider. The pointer's place in
// the handle's parent rectangle (else the fill's parent, else the slider's own) gives the value;
// the fill rectangle's anchors grow to it and the handle's anchors sit at it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float GetValue() const { return m_value; }
    // Clamped to the range (rounded with whole numbers; NaN reads min); raises onValueChanged
    // when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float GetMinValue() const { return m_min; }
    float GetMaxValue() const { return m_max; }
    void SetRange(float min, float max);
    bool GetWholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);
    // 0..1 along the range.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);
    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);
    RectTransform* GetFillRect() const { return m_fill.Get(); }
    void SetFillRect(RectTransform* fill);
    RectTransform* GetHandleRect() const { return m_handle.Get(); }
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    // Drags start at once: a slider follows the finger from the first pixel.
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    int Axis() const;
    bool Reversed() const;

    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    Direction m_direction = Direction::LeftToRight;
    Handle<RectTransform> m_fill;
    Handle<RectTransform> m_handle;
};

} // namespace Tovel::Engine
