#pragma once

#include "engine/canvas/layout_element.h"
#include "engine/core/component.h"

namespace Tovel::Engine {

class Canvas;
class GameObject;
class RectTransform;

namespace LayoutPass {

// Runs the layout of the element and everything below it now (inputs bottom-up, controllers
// top-down, widths then heights).
void RebuildNow(RectTransform& root);
// Runs what the root canvas has marked: the whole layout, or the marked layout roots each once.
void RebuildDirty(Canvas& rootCanvas);
// Asks the canvas the object is on to rebuild the layout that places the object at the next
// canvas update, when a layout reads the object: a live layout controller on it (a fitter, a
// group) or a live layout group on its parent. Anything else (an icon flying over the screen)
// is shown, hidden or changed without moving or resizing anything. The layout rebuilt is the
// object's layout root: the object, or the highest of the parents above it that each lay out
// their children with a group, and all below it.
void MarkLayoutDirty(const GameObject& object);
// The same whatever reads the object: for a change of its rectangle itself, which the canvas
// update must take up even mid-walk.
void MarkCanvasForRebuild(const GameObject& object);

} // namespace LayoutPass

// Sizes its own rectangle to the layout sizes of its object (a label's text, a group's
// children) along the axes asked for.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode GetHorizontalFit() const { return m_horizontal; }
    void SetHorizontalFit(FitMode mode);
    FitMode GetVerticalFit() const { return m_vertical; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(0, m_horizontal); }
    void SetLayoutVertical() override { Fit(1, m_vertical); }

    void OnEnable() override;

private:
    void Fit(int axis, FitMode mode);

    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::Unconstrained;
};

} // namespace Tovel::Engine
