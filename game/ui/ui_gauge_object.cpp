/*
 * Ties an object to its gauge: Init resolves the gauge and rectangle and registers, and OnDestroy
 * unregisters. Derived classes run this Init before using either pointer.
 */
#include "game/ui/ui_gauge_object.h"

#include "engine/core/game_object.h"
#include "game/ui/ui_gauge.h"

namespace Tovel::UI {

void UIGaugeObject::SetOrder(int order) {
    if (order == m_order) {
        return;
    }
    if (order < 0) {
        GetGameObject().SetAsLastSibling();
    } else {
        GetGameObject().SetSiblingIndex(static_cast<std::size_t>(order));
    }
    // A negative order is stored as given, not as the resulting sibling index.
    m_order = order;
}

void UIGaugeObject::Init() {
    if (m_compass.Get() == nullptr) {
        m_compass = FindInParents<UIGauge>(true);
    }
    if (m_rect.Get() == nullptr) {
        m_rect = GetComponent<Engine::RectTransform>();
    }
    // Register returns true only for a new entry, so becoming active again does not overwrite the
    // stored order.
    UIGauge* gauge = m_compass.Get();
    if (gauge != nullptr && m_rect.Get() != nullptr && gauge->Register(*this)) {
        m_order = static_cast<int>(GetGameObject().GetSiblingIndex());
    }
}

void UIGaugeObject::Setup(int sibilingIndex, UICompassObjectTracker getter) {
    SetOrder(sibilingIndex);
    m_getter = std::move(getter);
}

void UIGaugeObject::OnDestroy() {
    if (UIGauge* gauge = m_compass.Get()) {
        gauge->Unregister(*this);
    }
}

} // namespace Tovel::UI
