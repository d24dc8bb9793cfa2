/*
 * Measures the children of a row or column, then sizes and places them, one axis at a time. The
 * horizontal input step collects the children and the later steps of the pass reuse that list, so
 * it has to run first. On each axis the input step stores total minimum, preferred and flexible
 * sizes, which the placing step compares with the group's real size to choose between shrinking,
 * aligning and sharing out spare room. Between passes, CheckChildren compares the present children
 * with those last laid out.
 */
#include "engine/canvas/layout_group.h"

#include "engine/canvas/layout_pass.h"
#include "engine/core/game_object.h"

#include <algorithm>

namespace Tovel::Engine {
namespace {

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float ScaleOn(const RectTransform& rect, int axis) {
    const Vector3 s = rect.GetGameObject().GetTransform().GetLocalScale();
    return axis == 0 ? s.x : s.y;
}

// Pins the child to the parent's left (x) or top (y) edge at `pos` from it, with `size`.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 anchorMin = child.GetAnchorMin();
    Vector2 anchorMax = child.GetAnchorMax();
    Vector2 sizeDelta = child.GetSizeDelta();
    if (axis == 0) {
        // With both anchors on one edge the size delta is the child's whole size, which
        // GetChildSizes reads back when the group does not control sizes.
        anchorMin.x = anchorMax.x = 0.0f;
        sizeDelta.x = size;
    } else {
        anchorMin.y = anchorMax.y = 1.0f;
        sizeDelta.y = size;
    }
    child.SetAnchors(anchorMin, anchorMax);
    child.SetSizeDelta(sizeDelta);
    Vector2 position = child.GetAnchoredPosition();
    const Vector2 pivot = child.GetPivot();
    // A child scales about its pivot, so its scale counts here even when childScale is off. At pos
    // 10, size 100, pivot 0.5 and scale 1 the pivot lands at x = 60; on y, with size 40, it lands
    // at -30, since y points up and pos is measured down.
    const float scale = ScaleOn(child, axis);
    if (axis == 0) {
        position.x = pos + size * pivot.x * scale;
    } else {
        position.y = -pos - size * (1.0f - pivot.y) * scale;
    }
    child.SetAnchoredPosition(position);
}

} // namespace

void HorizontalOrVerticalLayoutGroup::Dirty() {
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

void HorizontalOrVerticalLayoutGroup::SetFlag(bool& flag, bool value) {
    if (flag != value) {
        flag = value;
        Dirty();
    }
}

void HorizontalOrVerticalLayoutGroup::SetPadding(const RectOffset& padding) {
    m_padding = padding;
    Dirty();
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    m_spacing = spacing;
    Dirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildAlignment(TextAnchor alignment) {
    m_childAlignment = alignment;
    Dirty();
}

void HorizontalOrVerticalLayoutGroup::Awake() {
    EnsureRectTransform(GetGameObject()).AddLayoutGroup(*this);
}

void HorizontalOrVerticalLayoutGroup::OnEnable() {
    Dirty();
}

void HorizontalOrVerticalLayoutGroup::OnDisable() {
    Dirty();
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        GameObject& child = object.GetChild(i);
        if (child.IsDestroyed() || !child.IsActiveInHierarchy()) {
            continue;
        }
        auto* rect = child.GetComponent<RectTransform>();
        if (rect != nullptr && !LayoutUtility::IgnoresLayout(*rect)) {
            children.push_back(rect);
        }
    }
    return children;
}

void HorizontalOrVerticalLayoutGroup::CheckChildren() {
    const std::vector<RectTransform*> now = LayoutChildren();
    // The sizes are compared first because std::equal reads as many entries of m_laidOut as there
    // are children now. Comparing in order makes a mere reordering count as a change.
    const bool same =
        now.size() == m_laidOut.size() &&
        std::equal(now.begin(), now.end(), m_laidOut.begin(),
                   [](RectTransform* a, const Handle<RectTransform>& b) { return b.Get() == a; });
    if (!same) {
        Dirty();
    }
}

HorizontalOrVerticalLayoutGroup::ChildSizes
HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis) const {
    ChildSizes s;
    if (m_controlSize[axis]) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // An uncontrolled child keeps its size: equal minimum and preferred leave nothing to
        // shrink. Force expand below can still widen its slot, and the child is then aligned
        // inside it.
        s.min = s.preferred = Axis(child.GetSizeDelta(), axis);
    }
    if (m_forceExpand[axis]) {
        s.flexible = std::max(s.flexible, 1.0f);
    }
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    m_children = LayoutChildren();
    // Kept as handles because this list outlives the pass, until CheckChildren reads it.
    m_laidOut.assign(m_children.begin(), m_children.end());
    CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = PaddingSum(axis);
    // True on the axis across the row or column: height for a row, width for a column. There the
    // largest child counts, while along the layout the children add up.
    const bool alongOtherAxis = m_vertical != (axis == 1);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    const std::vector<RectTransform*>& children = m_children;
    for (const RectTransform* child : children) {
        ChildSizes s = GetChildSizes(*child, axis);
        if (m_useScale[axis]) {
            const float scale = ScaleOn(*child, axis);
            s.min *= scale;
            s.preferred *= scale;
            s.flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = std::max(s.min + padding, totalMin);
            totalPreferred = std::max(s.preferred + padding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + m_spacing;
            totalPreferred += s.preferred + m_spacing;
            totalFlexible += s.flexible;
        }
    }
    // Each child added one spacing, but gaps exist only between children. A row with padding 5 +
    // 5, spacing 10 and preferred widths 40 and 60 comes to 120. Without children only the padding
    // remains.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = std::max(totalMin, totalPreferred);
    m_totalFlexible[axis] = totalFlexible;
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
    const Vector2 f = AnchorFraction(m_childAlignment);
    // Along y the layout measures down from the top.
    return axis == 0 ? f.x : 1.0f - f.y;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis,
                                                   float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + PaddingSum(axis);
    const float available = Axis(EnsureRectTransform(GetGameObject()).GetSize(), axis);
    // In a width of 200 with padding 10 on each side, content of 80 leaves 100 spare, so centring
    // starts it at 10 + 50 = 60. Content that is too big makes the spare room negative, and
    // centring spills it over both edges.
    return PaddingStart(axis) + (available - required) * AlignmentOnAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = Axis(EnsureRectTransform(GetGameObject()).GetSize(), axis);
    const bool alongOtherAxis = m_vertical != (axis == 1);
    const std::vector<RectTransform*>& children = m_children;
    const float alignment = AlignmentOnAxis(axis);
    if (alongOtherAxis) {
        const float inner = size - PaddingSum(axis);
        for (RectTransform* child : children) {
            const ChildSizes s = GetChildSizes(*child, axis);
            const float scale = m_useScale[axis] ? ScaleOn(*child, axis) : 1.0f;
            // A flexible child fills the inner room; another stops at its preferred size; neither
            // goes below its minimum. With an inner room of 80, minimum 20 and preferred 50, the
            // result is 80 if flexible and 50 if not. The upper bound is never below the minimum,
            // as std::clamp requires.
            const float required =
                std::clamp(inner, s.min, s.flexible > 0.0f ? std::max(size, s.min) : s.preferred);
            const float start = StartOffset(axis, required * scale);
            if (m_controlSize[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float own = Axis(child->GetSizeDelta(), axis);
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment * scale, own);
            }
        }
        return;
    }
    float pos = PaddingStart(axis);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - m_totalPreferred[axis];
    if (surplus > 0.0f) {
        // With no flexible child the row is aligned as one block. Otherwise the flexible children
        // take up the surplus and the row starts at the padding: a surplus of 90 over a total of 3
        // gives 30 per unit, so a child of flexible 2 grows by 60.
        if (m_totalFlexible[axis] == 0.0f) {
            pos = StartOffset(axis, m_totalPreferred[axis] - PaddingSum(axis));
        } else if (m_totalFlexible[axis] > 0.0f) {
            flexibleMultiplier = surplus / m_totalFlexible[axis];
        }
    }
    // How far the children grow from minimum to preferred, the same fraction for each. Totals of
    // 100 and 200 in a size of 150 give 0.5, so a child of 20 to 60 gets 40. Below the total
    // minimum it stays 0 and the row overflows. Equal totals skip the division by zero.
    float minMaxLerp = 0.0f;
    if (m_totalMin[axis] != m_totalPreferred[axis]) {
        minMaxLerp =
            Maths::Clamp01((size - m_totalMin[axis]) / (m_totalPreferred[axis] - m_totalMin[axis]));
    }
    for (RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(*child, axis);
        const float scale = m_useScale[axis] ? ScaleOn(*child, axis) : 1.0f;
        float childSize = Maths::LerpUnclamped(s.min, s.preferred, minMaxLerp);
        childSize += s.flexible * flexibleMultiplier;
        if (m_controlSize[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float own = Axis(child->GetSizeDelta(), axis);
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment * scale, own);
        }
        // childSize is unscaled while the totals were summed scaled, so the step applies the
        // scale. With a surplus of 60 and one child of scale 2 and flexible 1, the total flexible
        // is 2, the child grows by 30 and covers the 60.
        pos += childSize * scale + m_spacing;
    }
}

} // namespace Tovel::Engine
