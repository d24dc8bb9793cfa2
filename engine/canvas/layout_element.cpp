/*
 * Stores the authored layout sizes of an object, and combines the opinions of the live
 * ILayoutElement components on an object into one size per axis. A setter that changes a stored
 * value marks the layout dirty, so the new size takes effect in a later layout pass. During that
 * pass layout groups and size fitters ask the LayoutUtility functions, which go over the
 * components afresh at each call.
 */
#include "engine/canvas/layout_element.h"

#include "engine/canvas/layout_pass.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

void LayoutElement::Set(float& field, float value) {
    // NaN and infinity become "no opinion". A stored NaN would also differ from itself, so each
    // later call would mark the layout dirty again.
    if (!std::isfinite(value)) {
        value = -1.0f;
    }
    if (field != value) {
        field = value;
        LayoutPass::MarkLayoutDirty(GetGameObject());
    }
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (m_ignoreLayout != ignore) {
        m_ignoreLayout = ignore;
        LayoutPass::MarkLayoutDirty(GetGameObject());
    }
}
void LayoutElement::SetMinWidth(float value) {
    Set(m_minWidth, value);
}
void LayoutElement::SetMinHeight(float value) {
    Set(m_minHeight, value);
}
void LayoutElement::SetPreferredWidth(float value) {
    Set(m_preferredWidth, value);
}
void LayoutElement::SetPreferredHeight(float value) {
    Set(m_preferredHeight, value);
}
void LayoutElement::SetFlexibleWidth(float value) {
    Set(m_flexibleWidth, value);
}
void LayoutElement::SetFlexibleHeight(float value) {
    Set(m_flexibleHeight, value);
}
void LayoutElement::SetLayoutPriority(int priority) {
    if (m_layoutPriority != priority) {
        m_layoutPriority = priority;
        LayoutPass::MarkLayoutDirty(GetGameObject());
    }
}
// Only live components are asked for sizes, so enabling changes the result though no field
// changed.
void LayoutElement::OnEnable() {
    LayoutPass::MarkLayoutDirty(GetGameObject());
}
void LayoutElement::OnDisable() {
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

namespace LayoutUtility {
namespace {

// Elements without an opinion are skipped before priorities are compared, so a high priority
// cannot hide a lower one's value by returning -1. With 80 at priority 0 and 50 at priority 1 the
// result is 50; with -1 at priority 1 it is 80. Equal priorities give the larger value.
template <typename Getter>
float Property(const RectTransform& rect, Getter get) {
    float value = 0.0f;
    int priority = INT_MIN;
    ForEachLive<const ILayoutElement>(rect.GetGameObject(), [&](const ILayoutElement& element) {
        const float v = get(element);
        if (!(v >= 0.0f)) {
            return;
        }
        const int p = element.GetLayoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    });
    return value;
}

} // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.GetMinWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.GetMinHeight(); });
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.GetPreferredWidth(); })
                  : Property(rect, [](const ILayoutElement& e) { return e.GetPreferredHeight(); });
    // The minimum and the preferred size may come from different components, so a minimum of 60
    // lifts a preferred 40 to 60.
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0
               ? Property(rect, [](const ILayoutElement& e) { return e.GetFlexibleWidth(); })
               : Property(rect, [](const ILayoutElement& e) { return e.GetFlexibleHeight(); });
}

// One live ignorer that says yes is enough, whatever the others answer.
bool IgnoresLayout(const RectTransform& rect) {
    bool ignores = false;
    ForEachLive<const ILayoutIgnorer>(rect.GetGameObject(), [&](const ILayoutIgnorer& ignorer) {
        ignores = ignores || ignorer.IgnoreLayout();
    });
    return ignores;
}

} // namespace LayoutUtility

} // namespace Tovel::Engine
