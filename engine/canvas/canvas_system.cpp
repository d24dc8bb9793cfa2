/*
 * Keeps the enabled canvases laid out, turns touches into pointer events and collects the graphics
 * to draw. UpdateCanvases rebuilds dirty layouts and then walks each root's tree to sync
 * rectangles; it runs before touches are handled, after routines and again before drawing. Collect
 * flattens the trees into one list in drawing order, which BuildOverlay reads forwards and Raycast
 * backwards, so what is drawn last is hit first. Each finger has an entry in m_pointers from its
 * press to its release, carrying the press, drag and hover targets between frames.
 */
#include "engine/canvas/canvas_system.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_pass.h"
#include "engine/canvas/mask.h"
#include "engine/core/engine.h"

#include <algorithm>

namespace Tovel::Engine {

namespace {

// How many siblings ahead of the current one RefreshTree asks for.
constexpr std::size_t PrefetchDistance = 4;

} // namespace

CanvasSystem& CanvasSystem::Of(Engine& engine) {
    // One cached system serves all engines, so the engine must match as well. Calls that alternate
    // between two engines take the lookup below each time.
    if (s_found != nullptr && s_found->m_engine == &engine) {
        return *s_found;
    }
    CanvasSystem* system = engine.GetSystem<CanvasSystem>();
    if (system == nullptr) {
        system = &engine.AddSystem<CanvasSystem>();
    }
    system->m_engine = &engine;
    s_found = system;
    return *system;
}

CanvasSystem::~CanvasSystem() {
    // Without this the static pointer would outlive the system, and the next Of call would read
    // freed memory.
    if (s_found == this) {
        s_found = nullptr;
    }
}

Vector2 CanvasSystem::GetScreenSize() const {
    return m_input != nullptr ? m_input->ScreenSize() : m_screenSize;
}

void CanvasSystem::SetFontMetrics(const IFontMetrics* metrics) {
    m_metrics = metrics;
    // Raised even when the same metrics are set again, so texts that compare serials measure anew.
    ++s_metricsSerial;
    for (const Handle<Canvas>& handle : m_canvases) {
        if (Canvas* canvas = handle.Get()) {
            canvas->MarkLayoutDirty();
        }
    }
}

const IFontMetrics& CanvasSystem::GetFontMetrics() const {
    return m_metrics != nullptr ? *m_metrics : BuiltinFontMetrics::Instance();
}

std::uint64_t CanvasSystem::Register(Canvas& canvas) {
    // Removing first keeps a canvas in the list once, even if it registers twice.
    Unregister(canvas);
    m_canvases.emplace_back(canvas);
    return ++m_lastSerial;
}

void CanvasSystem::Unregister(Canvas& canvas) {
    // Handles whose canvas is gone are swept out along the way.
    std::erase_if(m_canvases, [&](const Handle<Canvas>& h) { return h == &canvas || !h; });
}

std::vector<Canvas*> CanvasSystem::SortedRoots() {
    std::vector<Canvas*> roots;
    for (const Handle<Canvas>& handle : m_canvases) {
        Canvas* canvas = handle.Get();
        if (canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->GetSortingOrder() != b->GetSortingOrder()) {
            return a->GetSortingOrder() < b->GetSortingOrder();
        }
        // Register gives a new serial each time, so ties are settled here and the order does not
        // depend on std::sort, which is not stable.
        return a->GetEnableSerial() < b->GetEnableSerial();
    });
    return roots;
}

// Brings an object's rectangle up to date before its children, since theirs are computed from it.
// An inactive object ends the walk for everything below it.
void CanvasSystem::RefreshTree(GameObject& object, const Canvas& canvas, const Rect& parentRect) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    Rect own;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        // Every change that resizes a rectangle below the canvas marks its layout dirty. Until
        // one happens during the walk, the rectangle handed down is the parent's own and each
        // element is brought in line once, when the walk reaches it; after one, every element
        // takes up the changes of all below it as well, as a listener may have moved them.
        if (canvas.IsLayoutDirty()) {
            rect->SyncTransforms();
            own = rect->GetRect();
        } else if (&object == &canvas.GetGameObject()) {
            // The root's rectangle was set by UpdateForScreen. The parent rectangle passed for it
            // is empty and must not be used to compute it.
            own = rect->GetRect();
        } else {
            own = rect->SyncTransformBelowRoot(parentRect);
        }
        // Comes after the sync so that listeners see the new rectangle. A listener that marks the
        // layout dirty here switches the rest of the walk to the fuller sync above.
        rect->NotifyIfDimensionsChanged(own);
        for (const Handle<HorizontalOrVerticalLayoutGroup>& handle : rect->GetLayoutGroups()) {
            HorizontalOrVerticalLayoutGroup* group = handle.Get();
            if (group != nullptr && !group->IsDestroyed()) {
                group->CheckChildren();
            }
        }
    }
    const std::size_t count = object.GetChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        // A pool of flying icons puts thousands of elements under one parent: each is asked
        // for a few places ahead, so the walk does not wait on each in turn.
        if (i + PrefetchDistance < count) {
            // With ten children, the first step asks for child 4, and the last four steps ask for
            // nothing.
            const GameObject& ahead = object.GetChild(i + PrefetchDistance);
            __builtin_prefetch(&ahead);
            __builtin_prefetch(&ahead.GetTransform());
        }
        RefreshTree(object.GetChild(i), canvas, own);
    }
}

void CanvasSystem::UpdateCanvases() {
    const Vector2 screen = GetScreenSize();
    for (Canvas* canvas : SortedRoots()) {
        canvas->UpdateForScreen(screen);
        // A listener of a size change or a reordered child may ask for another layout; one
        // more round settles what a frame can settle.
        for (int round = 0; round < 2; ++round) {
            if (canvas->IsLayoutDirty()) {
                LayoutPass::RebuildDirty(*canvas);
            }
            // Runs even when no layout was dirty, because elements can be moved without marking
            // one.
            RefreshTree(canvas->GetGameObject(), *canvas, {});
            // A walk that leaves no marks ends the rounds early. Marks still set after the second
            // round wait for the next UpdateCanvases call, so listeners that keep asking for
            // layouts cannot hang the frame.
            if (!canvas->IsLayoutDirty()) {
                break;
            }
        }
    }
}

// Lists an object's graphics before those of its children, so later items lie on top. The clip,
// alpha and blocking state are passed by value, so what one child changes does not leak to its
// siblings.
void CanvasSystem::Collect(GameObject& object, OverlayClip clip, float alpha, bool blocks,
                           std::vector<Item>& out) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    const std::vector<CanvasGroup*> groups = object.GetComponents<CanvasGroup>();
    // A separate pass, so the reset comes before any group on this object is applied. With 0.5
    // inherited and two groups here of 0.8 and 0.5, the second ignoring its parents, the result is
    // 0.4; a single pass would lose the 0.8.
    for (const CanvasGroup* group : groups) {
        if (group->IsEnabled() && group->GetIgnoreParentGroups()) {
            alpha = 1.0f;
            blocks = true;
        }
    }
    for (const CanvasGroup* group : groups) {
        if (group->IsEnabled()) {
            alpha *= group->GetAlpha();
            blocks = blocks && group->GetBlocksRaycasts();
        }
    }
    const Mask* mask = object.GetComponent<Mask>();
    const bool maskOn = mask != nullptr && mask->IsEnabled();
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) {
            // Uses the clip from above, as a mask limits its children and not its own graphic. A
            // mask graphic that is not shown is still listed, since Raycast does not look at the
            // drawn flag.
            out.push_back({graphic, {clip, alpha}, blocks, !maskOn || mask->GetShowMaskGraphic()});
        }
    }
    const RectMask2D* rectMask = object.GetComponent<RectMask2D>();
    // Both kinds of mask clip by the object's screen rectangle.
    if (maskOn || (rectMask != nullptr && rectMask->IsEnabled())) {
        if (const auto* rect = object.GetComponent<RectTransform>()) {
            const Rect screen = rect->GetScreenRect();
            const ScreenRect own{screen.x, screen.y, screen.width, screen.height};
            if (clip.enabled) {
                // Nested masks only narrow the clip: an outer span of 0 to 100 and an own span of
                // 50 to 150 leave 50 to 100.
                const Rect both = Rect::Intersect(
                    {clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height}, screen);
                clip.rect = {both.x, both.y, both.width, both.height};
            } else {
                clip = {true, own};
            }
        }
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        Collect(object.GetChild(i), clip, alpha, blocks, out);
    }
}

void CanvasSystem::CollectAll(std::vector<Item>& out) {
    out.clear();
    for (Canvas* canvas : SortedRoots()) {
        Collect(canvas->GetGameObject(), {}, 1.0f, true, out);
    }
}

GameObject* CanvasSystem::Raycast(Vector2 point) {
    // Collected anew for each query, so changes made by the handlers of an earlier touch count.
    // The list is shared with BuildOverlay, which refills it as well.
    CollectAll(m_items);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const Item& item = *it;
        if (!item.blocksRaycasts || !item.graphic->IsRaycastTarget()) {
            continue;
        }
        const OverlayClip& clip = item.state.clip;
        // An element scrolled out of its mask cannot be hit there, even where its own rectangle
        // contains the point.
        if (clip.enabled &&
            !Rect{clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height}.Contains(point)) {
            continue;
        }
        if (item.graphic->Raycast(point)) {
            return &item.graphic->GetGameObject();
        }
    }
    return nullptr;
}

void CanvasSystem::BuildOverlay(RenderFrame& frame) {
    UpdateCanvases();
    CollectAll(m_items);
    OverlayBuilder builder(frame);
    for (const Item& item : m_items) {
        // Fully faded graphics are skipped for drawing only; Raycast does not test alpha, so they
        // can still take touches unless a group lets pointers through.
        if (!item.drawn || item.state.alpha <= 0.0f) {
            continue;
        }
        const OverlayClip& clip = item.state.clip;
        if (clip.enabled) {
            const Rect bounds = item.graphic->GetRectTransform().GetScreenRect();
            // Graphics wholly outside their clip are left out before any drawing work is done.
            if (!bounds.Overlaps({clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height})) {
                continue;
            }
        }
        item.graphic->Draw(builder, item.state);
    }
}

void CanvasSystem::OnAfterRoutines(Engine& /*engine*/) {
    UpdateCanvases();
}

void CanvasSystem::OnInput(Engine& /*engine*/) {
    if (m_input == nullptr) {
        return;
    }
    if (m_input->BackPressed()) {
        onBackAction.Raise();
    }
    const std::span<const Touch> touches = m_input->Touches();
    // A finger that vanished without ending (the input was reset) is let go without a click.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // Erasing destroys the entry, so Release gets a copy.
        PointerEventData data = it->second.data;
        it = m_pointers.erase(it);
        Release(data, true);
    }
    if (touches.empty()) {
        return;
    }
    // Brings rectangles up to date before the raycasts, so touches meet the layout as it stands
    // now. Frames without touches return above and leave this to OnAfterRoutines.
    UpdateCanvases();
    // The span only views the input's touches. Copying them keeps the loop independent of what
    // event handlers do to the input.
    for (const Touch& touch : std::vector<Touch>(touches.begin(), touches.end())) {
        ProcessTouch(touch);
    }
}

// Handles one finger for this frame: a press picks the targets and stores them, a move updates
// hover and drag, and an end hands over to Release.
void CanvasSystem::ProcessTouch(const Touch& touch) {
    auto found = m_pointers.find(touch.fingerId);
    if (touch.phase == TouchPhase::Began || found == m_pointers.end()) {
        // A finger id that begins again while still held had its end missed. The old press is let
        // go as canceled, so it gets no click.
        if (found != m_pointers.end()) {
            PointerEventData old = found->second.data;
            m_pointers.erase(found);
            Release(old, true);
        }
        if (touch.phase != TouchPhase::Began) {
            return; // a finger that went down before the canvas listened
        }
        PointerEventData data;
        data.pointerId = touch.fingerId;
        data.position = touch.position;
        data.pressPosition = touch.position;
        data.eligibleForClick = true;
        GameObject* hit = Raycast(touch.position);
        data.pointerCurrentRaycast = hit;
        HandleEnterExit(data, hit);
        GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // With no handler for the press itself, the click handler is remembered instead, so that
        // Release can match it.
        if (pressed == nullptr) {
            pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        }
        data.pointerPress = pressed;
        data.rawPointerPress = hit;
        // The drag target is chosen at the press and kept, so a drag goes on with the same handler
        // after the finger leaves it.
        GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
        data.pointerDrag = drag;
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
        // Stored after the handlers ran, so changes they made to the data, such as turning
        // useDragThreshold off, are kept.
        m_pointers[touch.fingerId].data = data;
        return;
    }
    PointerEventData& data = found->second.data;
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    // Cast before the end of the touch is handled, because Release decides on the click by what
    // lies under the finger now.
    GameObject* hit = Raycast(touch.position);
    data.pointerCurrentRaycast = hit;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // The reference points into the map entry, so the data is copied out before the entry is
        // erased.
        PointerEventData released = data;
        m_pointers.erase(found);
        Release(released, touch.phase == TouchPhase::Canceled);
        return;
    }
    HandleEnterExit(data, hit);
    if (!(data.delta == Vector2{})) {
        ProcessDrag(data);
    }
}

void CanvasSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (drag == nullptr) {
        return;
    }
    if (!data.dragging) {
        // Measured from the press position rather than from the last move, so slow movement adds
        // up. At the default threshold of 10, a press at (100, 100) starts dragging at (106, 108),
        // exactly 10 away.
        const float moved = Vector2::Distance(data.position, data.pressPosition);
        if (data.useDragThreshold && moved < m_dragThreshold) {
            return;
        }
        ExecuteEvents::Execute<IBeginDragHandler>(
            drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag taken by another handler (a scrolling list under a button) ends the press.
    if (data.pointerPress.Get() != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // The move that begins a drag also delivers its first OnDrag, so the distance covered up to
    // then is not dropped.
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a pointer's press in a fixed order: up, click, end of drag, exit. Callers pass a copy whose
// map entry is already erased.
void CanvasSystem::Release(PointerEventData& data, bool canceled) {
    GameObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* hit = canceled ? nullptr : data.pointerCurrentRaycast.Get();
    // The hit is resolved to its click handler before comparing, so a press on a button's
    // background released over its label still clicks.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (!canceled && pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Cleared before the exit events, so their handlers see a press that is over.
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    HandleEnterExit(data, nullptr);
}

// Moves the hover from one object to another, sending exits before enters. Going from one button
// to its sibling exits the first and enters the second, while their shared parent hears nothing.
void CanvasSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
    GameObject* previous = data.pointerEnter.Get();
    if (previous == target) {
        return;
    }
    // The nearest object both are under: it and its parents stay entered.
    GameObject* common = nullptr;
    // Climbs from the previous object, so the first match is the nearest shared parent. With a
    // null target there is none, and the exits run all the way to the top.
    for (GameObject* a = previous; a != nullptr && common == nullptr; a = a->GetParent()) {
        for (GameObject* b = target; b != nullptr; b = b->GetParent()) {
            if (a == b) {
                common = a;
                break;
            }
        }
    }
    // Set before the events go out, so both exit and enter handlers already see the new target.
    data.pointerEnter = target;
    for (GameObject* o = previous; o != nullptr && o != common; o = o->GetParent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(
            o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (GameObject* o = target; o != nullptr && o != common; o = o->GetParent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

} // namespace Tovel::Engine
