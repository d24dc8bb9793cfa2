#pragma once

#include "engine/canvas/layout_element.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <array>
#include <vector>

namespace Tovel::Engine {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    bool operator==(const RectOffset&) const = default;
};

// Lays out the active children (those not ignoring layout) in a row or a column, in sibling
// order: padding inside the edges, spacing between children, the row aligned in the rectangle
// by childAlignment. With childControlWidth/Height the group sets the children's sizes from
// their layout sizes (min to preferred as room allows, then shares the rest by flexible size);
// with childForceExpand every child counts as flexible 1 at least. childScale uses the
// children's scale in the sums. The group itself reports the sums as its layout sizes.
class HorizontalOrVerticalLayoutGroup : public Component,
                                        public ILayoutElement,
                                        public ILayoutController {
public:
    const RectOffset& GetPadding() const { return m_padding; }
    void SetPadding(const RectOffset& padding);
    float GetSpacing() const { return m_spacing; }
    void SetSpacing(float spacing);
    TextAnchor GetChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment);
    bool GetChildControlWidth() const { return m_controlSize[0]; }
    void SetChildControlWidth(bool control) { SetFlag(m_controlSize[0], control); }
    bool GetChildControlHeight() const { return m_controlSize[1]; }
    void SetChildControlHeight(bool control) { SetFlag(m_controlSize[1], control); }
    bool GetChildForceExpandWidth() const { return m_forceExpand[0]; }
    void SetChildForceExpandWidth(bool expand) { SetFlag(m_forceExpand[0], expand); }
    bool GetChildForceExpandHeight() const { return m_forceExpand[1]; }
    void SetChildForceExpandHeight(bool expand) { SetFlag(m_forceExpand[1], expand); }
    bool GetChildScaleWidth() const { return m_useScale[0]; }
    void SetChildScaleWidth(bool use) { SetFlag(m_useScale[0], use); }
    bool GetChildScaleHeight() const { return m_useScale[1]; }
    void SetChildScaleHeight(bool use) { SetFlag(m_useScale[1], use); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float GetMinWidth() const override { return m_totalMin[0]; }
    float GetPreferredWidth() const override { return m_totalPreferred[0]; }
    float GetFlexibleWidth() const override { return m_totalFlexible[0]; }
    float GetMinHeight() const override { return m_totalMin[1]; }
    float GetPreferredHeight() const override { return m_totalPreferred[1]; }
    float GetFlexibleHeight() const override { return m_totalFlexible[1]; }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

    // Marks the layout dirty when the laid-out children changed (added, removed, shown,
    // hidden, reordered) since the last layout; the canvas update calls it.
    void CheckChildren();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    std::vector<RectTransform*> LayoutChildren() const;
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    float PaddingStart(int axis) const { return axis == 0 ? m_padding.left : m_padding.top; }
    float PaddingSum(int axis) const {
        return axis == 0 ? m_padding.left + m_padding.right : m_padding.top + m_padding.bottom;
    }
    void SetFlag(bool& flag, bool value);
    void Dirty();

    bool m_vertical;
    RectOffset m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    std::array<bool, 2> m_controlSize{true, true};
    std::array<bool, 2> m_forceExpand{true, true};
    std::array<bool, 2> m_useScale{false, false};
    std::array<float, 2> m_totalMin{};
    std::array<float, 2> m_totalPreferred{};
    std::array<float, 2> m_totalFlexible{};
    std::vector<Handle<RectTransform>> m_laidOut;
    // The children of the pass under way: a layout pass only sizes and places rectangles, so
    // the ones its first step found hold for all four.
    std::vector<RectTransform*> m_children;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace Tovel::Engine
