#include "engine/canvas/layout_pass.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <vector>

namespace Tovel::Engine {
namespace LayoutPass {
namespace {

using LayoutUtility::ForEachLive;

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

// The object whose layout places this one: up through the parents whose group lays out their
// children, no higher than the root canvas.
const GameObject& LayoutRoot(const GameObject& object, const GameObject& canvasObject) {
    const GameObject* root = &object;
    while (root != &canvasObject) {
        const GameObject* parent = root->GetParent();
        if (parent == nullptr || !HasLive<HorizontalOrVerticalLayoutGroup>(*parent)) {
            break;
        }
        root = parent;
    }
    return *root;
}

void Rebuild(GameObject& top) {
    Canvas* canvas = top.FindInParents<Canvas>(true);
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

bool IsBelowAny(const GameObject& object, const std::vector<Handle<GameObject>>& roots) {
    for (const GameObject* o = object.GetParent(); o != nullptr; o = o->GetParent()) {
        if (std::find(roots.begin(), roots.end(), o) != roots.end()) {
            return true;
        }
    }
    return false;
}

} // namespace

void RebuildNow(RectTransform& root) {
    Rebuild(root.GetGameObject());
}

void RebuildDirty(Canvas& rootCanvas) {
    if (rootCanvas.IsWholeLayoutDirty()) {
        rootCanvas.ClearLayoutDirty();
        Rebuild(rootCanvas.GetGameObject());
        return;
    }
    const std::vector<Handle<GameObject>> roots = rootCanvas.GetDirtyLayoutRoots();
    rootCanvas.ClearLayoutDirty();
    for (const Handle<GameObject>& handle : roots) {
        // A root inside another one is rebuilt with it.
        GameObject* root = handle.Get();
        if (root != nullptr && !IsBelowAny(*root, roots)) {
            Rebuild(*root);
        }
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
        Canvas* root = canvas->GetRootCanvas();
        root->MarkLayoutRootDirty(LayoutRoot(object, root->GetGameObject()));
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
