/*
 * Maps values onto a rectangle's length and owns the list of objects drawn on it. Init measures
 * the container and then sets up the listed objects, which compute their own place each frame from
 * the gauge's ratio and size. Objects enter the list through Register, either from their own
 * set-up or from AddMarker, and leave it through Unregister, Remove or Clear. The list holds
 * handles, so an entry can read null once its object is destroyed.
 */
#include "game/ui/ui_gauge.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ui/ui_gauge_object.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

namespace Tovel::UI {

float UIGauge::SafeRatio(float numerator, float divisor) {
    if (!std::isfinite(divisor) || divisor == 0.0f) {
        return 0.0f;
    }
    const float ratio = numerator / divisor;
    // Only NaN is caught here: an infinite numerator still gives an infinite ratio, which callers
    // clamp when drawing.
    return std::isnan(ratio) ? 0.0f : ratio;
}

float UIGauge::Mirrored(float ratio) const {
    // The result is not clamped: inverted, 0.25 becomes 0.75 and 1.2 becomes about -0.2.
    return direction == EDirection::Invert ? 1.0f - ratio : ratio;
}

void UIGauge::Init() {
    const Engine::RectTransform* container = m_container.Get();
    if (container == nullptr) {
        return;
    }
    const Engine::Vector2 size = container->GetSize();
    m_size = axis == EAxis::Horizontal ? size.x : size.y;
    // A copy: an object's set-up may change the list.
    const std::vector<Engine::Handle<UIGaugeObject>> objects = m_objects;
    for (const Engine::Handle<UIGaugeObject>& handle : objects) {
        // Each handle is resolved just before use, so an object destroyed by an earlier set-up is
        // skipped.
        if (UIGaugeObject* object = handle.Get()) {
            object->Init();
        }
    }
}

bool UIGauge::IsListed(const UIGaugeObject& marker) const {
    return std::find(m_objects.begin(), m_objects.end(), &marker) != m_objects.end();
}

UIGaugeObject* UIGauge::AddMarker(const Engine::Template& marker, int order,
                                  std::function<float()> getter) {
    Engine::RectTransform* container = m_container.Get();
    Engine::GameObject& copy = GetEngine().Instantiate(
        marker, container != nullptr ? &container->GetGameObject() : &GetGameObject());
    UIGaugeObject* object = copy.GetComponent<UIGaugeObject>();
    if (object == nullptr) {
        Engine::Log::Error("UIGauge - the marker template '" + marker.GetName() +
                           "' has no gauge object");
        // The copy already exists in the scene, so it has to go when it cannot serve as a marker.
        Engine::Destroy(copy);
        return nullptr;
    }
    // Fills a gap only: an object that already found a gauge keeps it.
    if (object->compass() == nullptr) {
        object->SetCompass(this);
    }
    object->Setup(order, std::move(getter));
    // The copy usually registered itself already when it woke inside the container: Register
    // refuses a second entry, so it is listed once either way.
    Register(*object);
    return object;
}

bool UIGauge::Register(UIGaugeObject& marker) {
    if ((marker.compass() != nullptr && marker.compass() != this) || IsListed(marker)) {
        return false;
    }
    m_objects.emplace_back(&marker);
    return true;
}

bool UIGauge::Unregister(UIGaugeObject& marker) {
    // An object being destroyed already reads as gone through every handle, itself included:
    // entries that read null are its own (or another dead object's) and go with it.
    const auto removed = std::erase_if(m_objects, [&](const Engine::Handle<UIGaugeObject>& h) {
        return h == &marker || h.Get() == nullptr;
    });
    return removed > 0;
}

bool UIGauge::Remove(UIGaugeObject& marker) {
    if (!IsListed(marker)) {
        return false;
    }
    // Unlisted before being destroyed, so the Unregister call in the object's OnDestroy finds no
    // entry for it.
    Unregister(marker);
    Engine::Destroy(marker.GetGameObject());
    return true;
}

template <typename Match>
void UIGauge::ClearWhere(Match&& match) {
    // Walking from the back means an erase shifts only entries already visited, so no entry is
    // skipped.
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        UIGaugeObject* object = m_objects[i].Get();
        if (object == nullptr) {
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (match(*object)) {
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
            Engine::Destroy(object->GetGameObject());
        }
    }
}

void UIGauge::Clear(const std::type_info& markerType) {
    ClearWhere([&](const UIGaugeObject& object) {
        // Taken through a reference, typeid gives the object's run-time type, so clearing
        // UIGaugeMarker leaves classes derived from it in place.
        return std::type_index(typeid(object)) == std::type_index(markerType);
    });
}

void UIGauge::Clear() {
    ClearWhere([](const UIGaugeObject&) { return true; });
}

} // namespace Tovel::UI
