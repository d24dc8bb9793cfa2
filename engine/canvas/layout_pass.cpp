#include "engine/canvas/layout_pass.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/game_object.h"

#include <vector>

namespace Tovel::Engine {
namespace LayoutPass {
namespace {

// Calls `found` with each active and enabled component of the object that is a T, in order.
template <typename T, typename Found>
void ForEachLive(const GameObject& object, Found&& found) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* item = dynamic_cast<T*>(&component)) {
            found(*item);
        }
    }
}

template <typename T>
bool HasLive(const GameObject& object) {
    bool any = false;
    ForEachLive<T>(object, [&](T&) { any = true; });
    return any;
}

// What a layout pass calls, found in one walk of the active objects: the elements of each
// object after those below it, the controllers of each object before those below it. Layout
// calls only size and place rectangles, so the lists hold for all four passes.
struct LayoutParts {
    std::vector<ILayoutElement*> elementsBottomUp;
    std::vector<ILayoutController*> controllersTopDown;
};

void Collect(const GameObject& object, LayoutParts& parts) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    ForEachLive<ILayoutController>(
        object, [&](ILayoutController& c) { parts.controllersTopDown.push_back(&c); });
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        Collect(object.GetChild(i), parts);
    }
    ForEachLive<ILayoutElement>(object,
                                [&](ILayoutElement& e) { parts.elementsBottomUp.push_back(&e); });
}

} // namespace

void RebuildNow(RectTransform& root) {
    GameObject& top = root.GetGameObject();
    Canvas* canvas = root.GetCanvas();
    Canvas* rootCanvas = canvas != nullptr ? canvas->GetRootCanvas() : nullptr;
    // Sizes set by the layout itself must not ask for another layout.
    const bool wasRebuilding = rootCanvas != nullptr && rootCanvas->IsRebuildingLayout();
    if (rootCanvas != nullptr) {
        rootCanvas->SetRebuildingLayout(true);
    }
    LayoutParts parts;
    Collect(top, parts);
    for (ILayoutElement* e : parts.elementsBottomUp) {
        e->CalculateLayoutInputHorizontal();
    }
    for (ILayoutController* c : parts.controllersTopDown) {
        c->SetLayoutHorizontal();
    }
    for (ILayoutElement* e : parts.elementsBottomUp) {
        e->CalculateLayoutInputVertical();
    }
    for (ILayoutController* c : parts.controllersTopDown) {
        c->SetLayoutVertical();
    }
    if (rootCanvas != nullptr) {
        rootCanvas->SetRebuildingLayout(wasRebuilding);
    }
}

void MarkLayoutDirty(const GameObject& object) {
    const GameObject* parent = object.GetParent();
    if (HasLive<ILayoutController>(object) ||
        (parent != nullptr && HasLive<HorizontalOrVerticalLayoutGroup>(*parent))) {
        MarkCanvasForRebuild(object);
    }
}

void MarkCanvasForRebuild(const GameObject& object) {
    if (Canvas* canvas = object.FindInParents<Canvas>(true)) {
        canvas->GetRootCanvas()->MarkLayoutDirty();
    }
}

} // namespace LayoutPass

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    m_horizontal = mode;
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    m_vertical = mode;
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

// Enabled alone (its object already shown), it still has to fit.
void ContentSizeFitter::OnEnable() {
    LayoutPass::MarkLayoutDirty(GetGameObject());
}

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    if (mode == FitMode::Unconstrained) {
        return;
    }
    RectTransform& rect = EnsureRectTransform(GetGameObject());
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, size);
}

} // namespace Tovel::Engine
