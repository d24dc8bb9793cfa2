#pragma once

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/ui/a_ui_shown_element.h"

#include <functional>

namespace Tovel::Engine {
class CanvasGroup;
} // namespace Tovel::Engine

namespace Tovel::UI {

// A dialog in front of the panels, opened through the UI manager by its runtime class. At most
// one popup is the manager's active popup; a popup is active from the moment its scene object
// is enabled (onPopupOpened) until it is disabled (onPopupClosed). Show and hide wait on
// unscaled time; a new show or hide stops the one in progress.
class AUIPopup : public AUIShownElement {
public:
    // Shared by every UI manager; each one ignores the popups it does not own.
    static inline Engine::Event<AUIPopup&> onPopupOpened;
    static inline Engine::Event<AUIPopup&> onPopupClosed;

    // One-shot: run when the popup is disabled, then dropped.
    std::function<void()> onClosed;

    // Whether the back key and CloseActivePopup(false) may close it.
    virtual bool IsClosable() const { return false; }
    virtual void ResetToHiddenValue() {}

    // Starts the show routine; nothing on a popup whose scene object is inactive (routines
    // cannot run there; the manager activates first).
    void ShowPopup(float delay, bool instant);
    // Starts the hide routine when the scene object is active.
    void Close(float delay, bool instant);
    // Creation step: the popup starts hidden.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual Engine::Routine ShowPopupCR(float delay, bool instant);
    virtual void OnShowFinished();
    virtual Engine::Routine HidePopupCR(float delay, bool instant);
    virtual void OnHideFinished();

    // The show (shown) or hide of a popup that fades its canvas group: clicks off, the delay,
    // the group faded in or out (FadePopupGroup), then after the duration, or at once when
    // instant, OnShowFinished or OnHideFinished.
    Engine::Routine FadeGroupCR(Engine::Tween& fade, Engine::Handle<Engine::CanvasGroup> group,
                                bool shown, float delay, bool instant);
};

} // namespace Tovel::UI
