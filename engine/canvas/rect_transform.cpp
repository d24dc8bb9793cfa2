/*
 * Computes element rectangles from anchors, sizes and pivots, and keeps them in step with each
 * Transform's local position. A rectangle is kept under a version shared by all elements: a change
 * of shape raises it, and the next query recomputes what is stale, parents first. Position flows
 * both ways, as Sync either takes up a Transform moved from outside or writes the anchored
 * position into it. Setters that move the reference point or the position therefore sync before
 * and after the change. World and screen queries sync the chain above first.
 */
#include "engine/canvas/rect_transform.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_pass.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovel::Engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Bit for bit, so the kept rectangle is exactly the one the corners would give again.
template <typename T>
bool SameBits(const T& a, const T& b) {
    // With == a zero would match a negative zero, and a NaN would not match itself.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    // Clamped to x0 so the width cannot go negative: spans 0..10 and 20..30 give x0 = 20, x1 = 20
    // and width 0.
    const float x1 = std::max(x0, std::min(a.x + a.width, b.x + b.width));
    const float y1 = std::max(y0, std::min(a.y + a.height, b.y + b.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) {
        return *existing;
    }
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::GetParentRectTransform() const {
    Refresh();
    return m_parentRect;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().FindInParents<Canvas>(true);
}

bool RectTransform::IsFresh() const {
    for (const RectTransform* r = this; r != nullptr; r = r->m_parentRect) {
        // Compared before the kept parent pointer is followed: a rectangle transform raises the
        // version when destroyed, so a match means the pointer still holds.
        if (r->m_rectVersion != s_rectsVersion ||
            !(r->m_rectParentObject == r->GetGameObject().GetParent())) {
            return false;
        }
        // Whether a canvas is a root hangs on every object above it, so it is asked again.
        if (r->m_canvas != nullptr && r->m_canvas->IsRootCanvas() != r->m_canvasRoot) {
            return false;
        }
        // A root canvas takes its size from the canvas, so nothing above it can make this chain
        // stale.
        if (r->m_canvasRoot) {
            return true;
        }
    }
    return true;
}

void RectTransform::Refresh() const {
    if (IsFresh()) {
        return;
    }
    GameObject* parent = GetGameObject().GetParent();
    m_parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
    m_canvas = GetComponent<Canvas>();
    m_canvasRoot = m_canvas != nullptr && m_canvas->IsRootCanvas();
    if (m_canvasRoot) {
        const Vector2 size = m_canvas->GetSize();
        // Centred on the origin whatever the pivot: a canvas of 800 by 600 gives x = -400, y =
        // -300.
        m_rect = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    } else {
        if (m_parentRect != nullptr) {
            m_parentRect->Refresh();
        }
        // Only the direct parent object counts. If it has no rectangle transform, the anchors span
        // nothing and the size is sizeDelta alone.
        m_rect = RectWithin(m_parentRect != nullptr ? m_parentRect->m_rect : Rect{});
    }
    m_rectParentObject = parent;
    m_rectVersion = s_rectsVersion;
}

bool RectTransform::IsCanvasRoot() const {
    Refresh();
    return m_canvasRoot;
}

Rect RectTransform::GetParentRect() const {
    Refresh();
    return m_parentRect != nullptr ? m_parentRect->m_rect : Rect{};
}

Rect RectTransform::GetRect() const {
    Refresh();
    return m_rect;
}

Rect RectTransform::GetRect(const Rect& parentRect) const {
    // IsCanvasRoot refreshes first, so m_rect is current; a root canvas ignores the rectangle
    // passed in.
    return IsCanvasRoot() ? m_rect : RectWithin(parentRect);
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    // In a parent 400 wide, anchors 0.25 to 0.75 and a sizeDelta of 20 give 400 * 0.5 + 20 = 220;
    // with pivot 0.5, x is -110.
    const Vector2 size = Mul(parent.Size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // Anchors 0 to 0.5 with pivot 0.5 give 0.25; in a parent from -200 to 200 the reference is
    // -200 + 100 = -100.
    const Vector2 at = m_anchorMin + Mul(m_anchorMax - m_anchorMin, m_pivot);
    return parent.Min() + Mul(parent.Size(), at);
}

void RectTransform::Sync() const {
    Refresh();
    if (!m_canvasRoot) {
        SyncWithin(m_parentRect != nullptr ? m_parentRect->m_rect : Rect{});
    }
}

void RectTransform::SyncWithin(const Rect& parent) const {
    Transform& transform = GetGameObject().GetTransform();
    const Vector3 local = transform.GetLocalPosition();
    const Vector2 reference = AnchorReference(parent);
    const Vector2 at{local.x, local.y};
    // Say the reference is 50, the anchored position 10 and the place written 60. A tween to 75
    // differs from 60, so the anchored position becomes 25. If instead the parent's resize moves
    // the reference to 70, the Transform still reads 60, the anchored position stays 10 and 80 is
    // written. On the first sync the Transform's own place wins.
    if (!m_written || !(at == m_writtenLocal)) {
        m_anchoredPosition = at - reference;
    }
    const Vector2 wanted = m_anchoredPosition + reference;
    if (!(wanted == at)) {
        transform.SetLocalPosition({wanted.x, wanted.y, local.z});
    }
    m_writtenLocal = wanted;
    m_written = true;
}

void RectTransform::SyncChain() const {
    Refresh();
    // One Refresh covers the chain up to the nearest root canvas, so the walk up need not check
    // each element again.
    SyncFreshChain();
}

void RectTransform::SyncFreshChain() const {
    if (m_canvasRoot) {
        // Its rectangle does not hang on what is above, which may not be up to date.
        if (m_parentRect != nullptr) {
            m_parentRect->SyncChain();
        }
        return;
    }
    if (m_parentRect != nullptr) {
        m_parentRect->SyncFreshChain();
    }
    SyncWithin(m_parentRect != nullptr ? m_parentRect->m_rect : Rect{});
}

void RectTransform::SyncTransforms() {
    // SyncTree does not use the parent rectangle for a root canvas, so an empty one will do.
    SyncTree(IsCanvasRoot() ? Rect{} : GetParentRect());
}

Rect RectTransform::SyncTransformBelowRoot(const Rect& parentRect) {
    SyncWithin(parentRect);
    return RectWithin(parentRect);
}

void RectTransform::SyncTree(const Rect& parentRect) {
    // Rectangles depend on sizes and anchors only, never on the Transforms written here, so one
    // rectangle per element serves the whole walk down.
    if (IsCanvasRoot()) {
        SyncChildren(GetRect(parentRect));
        return;
    }
    SyncWithin(parentRect);
    SyncChildren(RectWithin(parentRect));
}

void RectTransform::SyncChildren(const Rect& own) {
    const GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        GameObject& child = object.GetChild(i);
        if (!child.IsActiveInHierarchy()) {
            continue;
        }
        // A child without a rectangle transform ends the walk on its branch; elements further down
        // are not reached from here.
        if (auto* rect = child.GetComponent<RectTransform>()) {
            rect->SyncTree(own);
        }
    }
}

void RectTransform::NotifyIfDimensionsChanged() {
    NotifyIfDimensionsChanged(GetRect());
}

void RectTransform::NotifyIfDimensionsChanged(const Rect& rect) {
    if (m_notified && rect == m_notifiedRect) {
        return;
    }
    // The first call only records a starting rectangle and raises nothing. The new one is stored
    // before the event, so a handler that leads back here with the same rectangle does not raise
    // it again.
    const bool first = !m_notified;
    m_notified = true;
    m_notifiedRect = rect;
    if (!first) {
        onDimensionsChanged.Raise();
    }
}

void RectTransform::Changed() {
    RectsChanged();
    LayoutPass::MarkCanvasForRebuild(GetGameObject());
}

void RectTransform::AddLayoutGroup(HorizontalOrVerticalLayoutGroup& group) {
    const Handle<HorizontalOrVerticalLayoutGroup> handle(group);
    // A group can arrive twice, by its own sign-in and through Awake below, and must be listed
    // once.
    if (std::find(m_layoutGroups.begin(), m_layoutGroups.end(), handle) == m_layoutGroups.end()) {
        m_layoutGroups.push_back(handle);
    }
}

// Groups of the object that woke before this rectangle was added.
void RectTransform::Awake() {
    for (HorizontalOrVerticalLayoutGroup* group :
         GetComponents<HorizontalOrVerticalLayoutGroup>()) {
        AddLayoutGroup(*group);
    }
}

// Shown or hidden, the element moves nothing unless a layout reads it.
void RectTransform::OnEnable() {
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

void RectTransform::OnDisable() {
    // Destroyed, it is no longer the parent rectangle of the elements below.
    if (IsDestroyed()) {
        RectsChanged();
    }
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

void RectTransform::OnDestroy() {
    // Rectangles computed since the last raise may have kept this element as their parent, so they
    // are made stale once more.
    RectsChanged();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetAnchors(anchor, m_anchorMax);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetAnchors(m_anchorMin, anchor);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Takes up an outside move against the old reference point, before the anchors shift it. In a
    // parent from -200 to 200, moving both anchors from 0.5 to 0 with anchored position 10 takes
    // the local position from 10 to -190.
    Sync();
    if (min == m_anchorMin && max == m_anchorMax) {
        return;
    }
    m_anchorMin = min;
    m_anchorMax = max;
    Changed();
    Sync();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Sync();
    if (pivot == m_pivot) {
        return;
    }
    // The anchored position is kept, so the rectangle shifts around it: at width 100, going from
    // pivot 0.5 to 0 turns -50..50 into 0..100.
    m_pivot = pivot;
    Changed();
    Sync();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta == m_sizeDelta) {
        return;
    }
    // No Sync is needed, as the element's own reference point does not depend on its size.
    m_sizeDelta = sizeDelta;
    Changed();
}

Vector2 RectTransform::GetAnchoredPosition() const {
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    // Without this first Sync, a Transform moved from outside would still differ from the place
    // last written, and the second Sync would overwrite the new position with it.
    Sync();
    m_anchoredPosition = position;
    Sync();
}

Vector2 RectTransform::GetOffsetMin() const {
    return GetAnchoredPosition() - Mul(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::GetOffsetMax() const {
    return GetAnchoredPosition() + Mul(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - GetOffsetMin();
    // The upper-right corner stays put. With sizeDelta 100, pivot 0.5 and position 10 the offsets
    // are -40 and 60; setting the lower one to -60 gives change -20, position 0 and sizeDelta 120,
    // so the upper one is still 60.
    const Vector2 position = GetAnchoredPosition() + Mul(change, Vector2::One() - m_pivot);
    SetSizeDelta(m_sizeDelta - change);
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - GetOffsetMax();
    // Growing by the change moves the pivot by its own fraction of it, which leaves the lower-left
    // corner in place.
    const Vector2 position = GetAnchoredPosition() + Mul(change, m_pivot);
    SetSizeDelta(m_sizeDelta + change);
    SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    assert(axis == 0 || axis == 1);
    const Vector2 parent = GetParentRect().Size();
    Vector2 delta = m_sizeDelta;
    if (axis == 0) {
        // Takes off what the anchors already span: for size 150 in a parent 400 wide, anchors 0 to
        // 1 give -250, equal anchors give 150.
        delta.x = size - parent.x * (m_anchorMax.x - m_anchorMin.x);
    } else {
        delta.y = size - parent.y * (m_anchorMax.y - m_anchorMin.y);
    }
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    const Rect r = GetRect();
    const Transform& t = GetGameObject().GetTransform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Rect RectTransform::GetScreenRect() const {
    // Must come before the test below, which reads m_rect directly and needs the Transforms above
    // to hold their current places.
    SyncChain();
    const Transform& transform = GetGameObject().GetTransform();
    if (m_screenKept && SameBits(m_screenFrom, m_rect) &&
        m_screenVersion == transform.GetWorldVersion()) {
        return m_screenRect;
    }
    const std::array<Vector3, 4> corners = GetWorldCorners();
    Vector2 min{corners[0].x, corners[0].y};
    Vector2 max = min;
    // All four corners are needed because the element may be turned: a square of 100 at 45 degrees
    // has bounds about 141 wide.
    for (const Vector3& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    m_screenRect = Rect::MinMax(min, max);
    m_screenFrom = m_rect;
    // Read after the corners, which brought the world pose up to date.
    m_screenVersion = transform.GetWorldVersion();
    m_screenKept = true;
    return m_screenRect;
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    SyncChain();
    const Transform& t = GetGameObject().GetTransform();
    const Vector3 scale = t.GetLossyScale();
    // A flattened element (a popup scaling in from zero) has no inside to hit.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) {
        return false;
    }
    const Vector3 p = t.InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
    local = {p.x, p.y};
    // On this path local is written even when the result is false; for a flattened element it is
    // left untouched.
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // The order matters: the left side fills local before Contains reads it.
    return ScreenPointToLocal(screenPoint, local) && GetRect().Contains(local);
}

} // namespace Tovel::Engine
