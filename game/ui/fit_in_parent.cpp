#include "game/ui/fit_in_parent.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace Tovel::UI {

namespace {

// The largest scale (at most 1) that keeps the span from `at` (the pivot, `pivot` of the way
// along the span of length `size`) inside [low, high].
float ScaleWithin(float at, float pivot, float size, float low, float high) {
    float scale = 1.0f;
    if (pivot > 0.0f) {
        scale = std::min(scale, (at - low) / (pivot * size));
    }
    if (pivot < 1.0f) {
        scale = std::min(scale, (high - at) / ((1.0f - pivot) * size));
    }
    return scale;
}

} // namespace

void FitInParent::LateUpdate() {
    const Engine::RectTransform* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Engine::Vector2 size = rect->GetSizeDelta();
    const Engine::Vector2 anchor = rect->GetAnchorMin();
    float scale = 1.0f;
    // Only an element of its own size, placed at a point of its parent, has a size to keep in.
    if (anchor == rect->GetAnchorMax() && size.x > 0.0f && size.y > 0.0f) {
        const Engine::Rect room = rect->GetParentRect();
        const Engine::Vector2 pivot = rect->GetPivot();
        const Engine::Vector2 at{room.x + anchor.x * room.width + rect->GetAnchoredPosition().x,
                                 room.y + anchor.y * room.height + rect->GetAnchoredPosition().y};
        scale = std::min(
            ScaleWithin(at.x, pivot.x, size.x, room.x + m_margin, room.x + room.width - m_margin),
            ScaleWithin(at.y, pivot.y, size.y, room.y + m_margin, room.y + room.height - m_margin));
    }
    // A parent with no room yet leaves the element as laid out.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        scale = 1.0f;
    }
    Engine::Transform& transform = GetTransform();
    if (std::fabs(transform.GetLocalScale().x - scale) > 1e-4f) {
        transform.SetLocalScale({scale, scale, 1.0f});
    }
}

} // namespace Tovel::UI
