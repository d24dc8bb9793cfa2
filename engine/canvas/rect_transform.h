#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tovel::Engine {

class Canvas;
class HorizontalOrVerticalLayoutGroup;

// An axis-aligned rectangle: x, y is the bottom-left corner, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The same area with a width and height of 0 or more (a rectangle whose anchors crossed
    // has them negative).
    Rect Abs() const {
        return {width < 0.0f ? x + width : x, height < 0.0f ? y + height : y,
                width < 0.0f ? -width : width, height < 0.0f ? -height : height};
    }
    // Edges included.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // The common part; zero-sized when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b);
    bool operator==(const Rect&) const = default;
};

// Nine places in a rectangle, rows from the top; for text alignment and layout child alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Where the anchor sits as fractions of the rectangle from its bottom-left corner.
inline Vector2 AnchorFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

// The rectangle of an interface element, placed in its parent's rectangle by anchors.
//
// Anchors (0..1 in the parent's rectangle) give the area the element follows: equal anchors pin
// a point, spread anchors stretch with the parent. The size is the anchors' span of the parent
// plus `sizeDelta`; the pivot (0..1 in the element's own rectangle) is the point placed at
// `anchoredPosition` from the anchor reference point (the anchors' span at the pivot), and the
// point the element scales and turns around.
//
// Storage: the object's Transform local position holds the pivot's place in the parent's local
// space, so tweens and followers that move the Transform move the element too. Anchored
// position is read back from it; when the parent's rectangle changes, the element keeps its
// anchored position (its local position follows at the next query or canvas update).
//
// The rectangle of a root canvas is driven by the canvas (screen size over the scale factor).
// Units are canvas units: screen pixels over the canvas scale factor.
class alignas(64) RectTransform : public Component {
public:
    Vector2 GetAnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    // Both anchors at once, keeping the anchored position.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 GetPivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(Vector2 offset);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The computed rectangle in the element's own space (origin at the pivot).
    Rect GetRect() const;
    // The same for a known parent rectangle (the one GetParentRect gives), sparing the walk up.
    Rect GetRect(const Rect& parentRect) const;
    Vector2 GetSize() const { return GetRect().Size(); }
    // The parent's rectangle in the parent's space; a zero rectangle at the origin without a
    // parent element.
    Rect GetParentRect() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen-axis-aligned bounds of the corners.
    Rect GetScreenRect() const;
    // Screen point to the element's own space; false when the element is flattened to a line.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The parent element's rectangle transform, or null.
    RectTransform* GetParentRectTransform() const;
    // The canvas this element draws on (the nearest one above or on it), or null.
    Canvas* GetCanvas() const;

    // Writes the pivot's place into the Transform, taking up a Transform moved from outside, for
    // this element and then (top down) for all below it.
    void SyncTransforms();
    // The same for this element alone, with the parent rectangle (the one GetParentRect gives)
    // known, returning the element's rectangle: for the canvas update's walk below a root
    // canvas, where no element is a canvas root (so no element's components are searched for
    // one).
    Rect SyncTransformBelowRoot(const Rect& parentRect);
    // Raises onDimensionsChanged when the rectangle differs from the one seen last time.
    void NotifyIfDimensionsChanged();
    // The same with the rectangle (GetRect) known.
    void NotifyIfDimensionsChanged(const Rect& rect);

    // The layout groups on the element's object, which the canvas update asks to check their
    // children: kept here (each signs in when it wakes) so the walk searches no object's
    // components for them.
    const std::vector<Handle<HorizontalOrVerticalLayoutGroup>>& GetLayoutGroups() const {
        return m_layoutGroups;
    }
    void AddLayoutGroup(HorizontalOrVerticalLayoutGroup& group);

    // Coming or going, it changes the parent rectangle of the elements below it.
    RectTransform() { RectsChanged(); }
    ~RectTransform() override { RectsChanged(); }

    // Called when something every rectangle may depend on changed (a canvas's size, a canvas
    // added or removed): computed rectangles are worked out again when next asked for.
    static void RectsChanged() { ++s_rectsVersion; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Brings the computed rectangle (and the parent and canvas it came from) up to date; after
    // it, the whole chain above holds up-to-date rectangles too.
    void Refresh() const;
    bool IsFresh() const;
    Vector2 AnchorReference(const Rect& parent) const;
    // Brings the local position in line with the anchored position (or the anchored position
    // with a Transform moved from outside).
    void Sync() const;
    // The same with the parent's rectangle already known.
    void SyncWithin(const Rect& parent) const;
    // SyncTransforms with the parent rectangle known.
    void SyncTree(const Rect& parentRect);
    void SyncChildren(const Rect& own);
    // The rectangle of an element that is not a root canvas, in a parent's rectangle.
    Rect RectWithin(const Rect& parent) const;
    // Sync for every element from the top of the chain down to this one.
    void SyncChain() const;
    // The same with the chain's rectangles up to date.
    void SyncFreshChain() const;
    bool IsCanvasRoot() const;
    void Changed();

    // Bumped by every change that can move a computed rectangle: sizes, anchors, pivots, canvas
    // sizes, rectangle transforms and canvases coming and going. Moving an object to another
    // parent is caught by the parent each rectangle remembers.
    static inline std::uint64_t s_rectsVersion = 1;

    // What the canvas update reads of every element each frame comes first, to sit in the
    // element's first two cache lines (elements start on a line).
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable Vector2 m_anchoredPosition;
    // The local position written last; a different one was set from outside.
    mutable Vector2 m_writtenLocal;
    mutable bool m_written = false;
    bool m_notified = false;
    Rect m_notifiedRect;
    std::vector<Handle<HorizontalOrVerticalLayoutGroup>> m_layoutGroups;
    // The rectangle computed last, valid while the version holds and the object has the same
    // parent; the parent's rectangle transform and the object's canvas it was computed with.
    mutable Rect m_rect;
    mutable std::uint64_t m_rectVersion = 0;
    mutable Handle<GameObject> m_rectParentObject;
    mutable RectTransform* m_parentRect = nullptr;
    mutable const Canvas* m_canvas = nullptr;
    mutable bool m_canvasRoot = false;
    // The screen rectangle computed last, with what it came from: the element's rectangle and
    // its Transform's world version, which moves with any change of its pose or of an object
    // above it. Flying icons ask for the same icon's rectangle many times a frame.
    mutable bool m_screenKept = false;
    mutable std::uint32_t m_screenVersion = 0;
    mutable Rect m_screenFrom;
    mutable Rect m_screenRect;

public:
    // Raised by the canvas update when the computed rectangle (size or pivot) changed. Kept
    // behind the fields that walk reads.
    Event<> onDimensionsChanged;
};

// The element's rectangle transform, added when missing.
RectTransform& EnsureRectTransform(GameObject& object);

} // namespace Tovel::Engine
