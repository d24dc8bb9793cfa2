/*
 * Lays out one element's subtree in four walks, and decides which changes ask the canvas for a
 * later layout. Inputs are gathered children first, so a parent adds up finished sizes, and
 * controllers run parents first, so a child is sized within a rectangle already set. Both
 * horizontal walks end before the vertical ones start, so a height may depend on a width. The
 * fitter takes part as a controller: its setters and OnEnable only ask for a layout, and the walks
 * then call Fit once per axis.
 */
#include "engine/canvas/layout_rebuilder.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/game_object.h"

#include <vector>

namespace Tovel::Engine {
namespace LayoutRebuilder {
namespace {

// The list is complete before the caller invokes anything on it, so a component that an earlier
// one in the list disables is still called. An item that is not a Component is left out.
template <typename Interface>
std::vector<Interface*> Live(const GameObject& object) {
    std::vector<Interface*> found;
    for (Interface* item : object.GetComponents<Interface>()) {
        const auto* component = dynamic_cast<const Component*>(item);
        if (component != nullptr && component->IsActiveAndEnabled()) {
            found.push_back(item);
        }
    }
    return found;
}

// Whether an active and enabled component of the object is one.
template <typename T>
bool HasLive(const GameObject& object) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (component.IsActiveAndEnabled() && dynamic_cast<T*>(&component) != nullptr) {
            return true;
        }
    }
    return false;
}

template <typename Visit>
void PostOrder(GameObject& object, Visit&& visit) {
    // An inactive object cuts off its whole subtree, here and in PreOrder, so nothing below it is
    // measured or resized.
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        PostOrder(object.GetChild(i), visit);
    }
    visit(object);
}

template <typename Visit>
void PreOrder(GameObject& object, Visit&& visit) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    visit(object);
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        PreOrder(object.GetChild(i), visit);
    }
}

} // namespace

void ForceRebuildLayoutImmediate(RectTransform& root) {
    GameObject& top = root.GetGameObject();
    Canvas* canvas = root.GetCanvas();
    // Without a canvas the walks still run; only the flag around them is skipped.
    Canvas* rootCanvas = canvas != nullptr ? canvas->GetRootCanvas() : nullptr;
    // Sizes set by the layout itself must not ask for another layout.
    const bool wasRebuilding = rootCanvas != nullptr && rootCanvas->IsRebuildingLayout();
    if (rootCanvas != nullptr) {
        rootCanvas->SetRebuildingLayout(true);
    }
    PostOrder(top, [](GameObject& o) {
        for (ILayoutElement* e : Live<ILayoutElement>(o)) {
            e->CalculateLayoutInputHorizontal();
        }
    });
    PreOrder(top, [](GameObject& o) {
        for (ILayoutController* c : Live<ILayoutController>(o)) {
            c->SetLayoutHorizontal();
        }
    });
    PostOrder(top, [](GameObject& o) {
        for (ILayoutElement* e : Live<ILayoutElement>(o)) {
            e->CalculateLayoutInputVertical();
        }
    });
    PreOrder(top, [](GameObject& o) {
        for (ILayoutController* c : Live<ILayoutController>(o)) {
            c->SetLayoutVertical();
        }
    });
    if (rootCanvas != nullptr) {
        // Put back rather than cleared: a rebuild started inside another reads true on entry and
        // leaves true for the outer one.
        rootCanvas->SetRebuildingLayout(wasRebuilding);
    }
}

void MarkLayoutForRebuild(const GameObject& object) {
    const GameObject* parent = object.GetParent();
    // On the parent only a layout group counts; a parent with just a fitter does not make this
    // object's change ask for a layout.
    if (HasLive<ILayoutController>(object) ||
        (parent != nullptr && HasLive<HorizontalOrVerticalLayoutGroup>(*parent))) {
        MarkCanvasForRebuild(object);
    }
}

void MarkCanvasForRebuild(const GameObject& object) {
    if (Canvas* canvas = object.GetComponentInParent<Canvas>(true)) {
        // The nearest canvas may be nested, so the mark goes to its root. An object under no
        // canvas asks for nothing.
        canvas->GetRootCanvas()->MarkLayoutDirty();
    }
}

} // namespace LayoutRebuilder

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    m_horizontal = mode;
    LayoutRebuilder::MarkLayoutForRebuild(GetGameObject());
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    m_vertical = mode;
    LayoutRebuilder::MarkLayoutForRebuild(GetGameObject());
}

// Enabled alone (its object already shown), it still has to fit.
void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(GetGameObject());
}

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    // The axis keeps its size, so a fitter can drive the height alone.
    if (mode == FitMode::Unconstrained) {
        return;
    }
    RectTransform& rect = EnsureRectTransform(GetGameObject());
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, size);
}

} // namespace Tovel::Engine
