/*
 * Holds a number within a range and keeps the fill and handle anchors in step with it. Value and
 * range changes pass through Set, which clamps, stores, redraws and then raises the event. Pointer
 * input becomes a fraction of the area's length in UpdateDrag and joins the same path through
 * SetNormalizedValue.
 */
#include "engine/canvas/slider.h"

#include "engine/core/game_object.h"

#include <cmath>

namespace Tovel::Engine {

float Slider::Clamp(float value) const {
    if (std::isnan(value)) {
        return m_min;
    }
    // Ordering the bounds here lets a range run downwards, with min above max.
    value = Maths::Clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    return m_wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    value = Clamp(value);
    const bool changed = value != m_value;
    m_value = value;
    // Redrawn even for an unchanged value, since a new range moves its normalized place: 5 is at
    // 0.5 in 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Raise(m_value);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetRange(float min, float max) {
    m_min = std::isfinite(min) ? min : 0.0f;
    m_max = std::isfinite(max) ? max : 1.0f;
    // Fits the old value to the new range: 5 in 0..10 becomes 3 and raises the event when the
    // range shrinks to 0..3.
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    Set(m_value, true);
}

float Slider::GetNormalizedValue() const {
    return Maths::InverseLerp(m_min, m_max, m_value);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Maths::LerpUnclamped(m_min, m_max, Maths::Clamp01(normalized)));
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    m_fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    m_handle = handle;
    UpdateVisuals();
}

int Slider::Axis() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float n = GetNormalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = m_fill.Get()) {
        Vector2 min{0.0f, 0.0f};
        Vector2 max{1.0f, 1.0f};
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        if (Reversed()) {
            // With n = 0.3 a reversed fill spans 0.7..1 and a forward one 0..0.3; the other axis
            // stays stretched over 0..1.
            lo = 1.0f - n;
        } else {
            hi = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handle.Get()) {
        Vector2 min = handle->GetAnchorMin();
        Vector2 max = handle->GetAnchorMax();
        // Both anchors meet at one point along the axis, while those across it keep their values.
        const float at = Reversed() ? 1.0f - n : n;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    const RectTransform* area = nullptr;
    if (const RectTransform* handle = m_handle.Get()) {
        area = handle->GetParentRectTransform();
    }
    if (area == nullptr) {
        if (const RectTransform* fill = m_fill.Get()) {
            area = fill->GetParentRectTransform();
        }
    }
    if (area == nullptr) {
        area = GetComponent<RectTransform>();
    }
    Vector2 local;
    if (area == nullptr || !area->ScreenPointToLocal(data.position, local)) {
        return;
    }
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float extent = axis == 0 ? r.width : r.height;
    // Written as a negation so that NaN is refused along with zero and negative lengths, before
    // the division.
    if (!(extent > 0.0f)) {
        return;
    }
    // With r.x = -100, width 200 and local.x = -50 this gives 50 / 200 = 0.25, or 0.75 when
    // reversed.
    float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / extent;
    if (Reversed()) {
        n = 1.0f - n;
    }
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // The base returns quietly when not interactable, so the check is needed again here.
    if (IsInteractable()) {
        UpdateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

} // namespace Tovel::Engine
