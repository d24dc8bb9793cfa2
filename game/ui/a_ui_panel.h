#pragma once

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/ui/a_ui_shown_element.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace Tovel::UI {

class MoveAndFadeRectTransform;

// A full-screen page of the scene's interface (the game panel, the shop, the settings...),
// opened through the UI manager by its class. Its scene object is active while it is shown or
// animating. Show and hide wait on unscaled time so a page still opens while the game is frozen;
// a new show or hide stops the one in progress, so the last request wins.
//
// While it animates in, a panel takes touches; from the start of its hide it ignores them (the
// touch blocker is on).
class AUIPanel : public AUIShownElement {
public:
    // Authored set-up.
    void AddContainer(MoveAndFadeRectTransform& container);

    // One-shot callbacks run when the hide routine ends, then dropped.
    void AddCloseAnimationFinishedAction(std::function<void()> action);
    bool HasCloseAnimationFinishedAction() const { return !m_closeAnimationFinished.empty(); }

    // The key the UI manager files the panel under: its runtime class.
    virtual const std::type_info& GetType() const { return typeid(*this); }
    // The back action on this panel; false keeps it (the back key then does nothing).
    virtual bool OnBackAction() { return true; }
    virtual void ResetToHiddenValue();
    virtual void SetContainerVisible(bool visible, bool instant);
    virtual void Close(float delay, bool instant) { HidePanel(delay, instant); }

    // A panel whose scene object is inactive is not shown (the manager activates it first).
    void ShowPanel(float delay, bool instant);
    void HidePanel(float delay, bool instant);
    // Creation step: the panel starts hidden.
    void Awake() override;

protected:
    virtual Engine::Routine ShowPanelCR(float delay, bool instant);
    virtual void OnShowFinished();
    virtual Engine::Routine HidePanelCR(float delay, bool instant);
    virtual void OnHideFinished();

    std::vector<Engine::Handle<MoveAndFadeRectTransform>> m_containerMoveArray;

private:
    std::vector<std::function<void()>> m_closeAnimationFinished;
};

} // namespace Tovel::UI
