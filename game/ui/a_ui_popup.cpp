/*
 * Ties a popup's open and closed state to its scene object: enabling it raises onPopupOpened, and
 * a finished hide deactivates it, which raises onPopupClosed. The base routines only block clicks
 * and wait; a popup with a canvas group can run FadeGroupCR instead, which ends in the same finish
 * hooks.
 */
#include "game/ui/a_ui_popup.h"

#include "engine/canvas/canvas.h"
#include "engine/core/game_object.h"
#include "game/ui/ui_tweens.h"

#include <utility>

namespace Tovel::UI {

void AUIPopup::Awake() {
    ResetToHiddenValue();
}

void AUIPopup::OnEnable() {
    onPopupOpened.Raise(*this);
}

void AUIPopup::OnDisable() {
    onPopupClosed.Raise(*this);
    // Runs after the onPopupClosed listeners. The member is emptied before the call, so a callback
    // that sets a new onClosed keeps it for the next close.
    if (std::function<void()> closed = std::exchange(onClosed, {})) {
        closed();
    }
}

void AUIPopup::ShowPopup(float delay, bool instant) {
    Restart(m_showRoutine, [&] { return ShowPopupCR(delay, instant); });
}

void AUIPopup::Close(float delay, bool instant) {
    Restart(m_hideRoutine, [&] { return HidePopupCR(delay, instant); });
}

Engine::Routine AUIPopup::ShowPopupCR(float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    if (!instant) {
        co_await Engine::WaitRealtime{m_showDuration};
    }
    OnShowFinished();
}

void AUIPopup::OnShowFinished() {
    SetCanClick(true);
}

Engine::Routine AUIPopup::HidePopupCR(float delay, bool /*instant*/) {
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    co_await Engine::WaitRealtime{m_hideDuration};
    OnHideFinished();
}

void AUIPopup::OnHideFinished() {
    GetGameObject().SetActive(false);
}

// The routine holds fade by reference across its waits, so the tween must outlive it, as a member
// of the popup does. The group is resolved from its handle only after the delay.
Engine::Routine AUIPopup::FadeGroupCR(Engine::Tween& fade,
                                      Engine::Handle<Engine::CanvasGroup> group, bool shown,
                                      float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    const float duration = shown ? m_showDuration : m_hideDuration;
    FadePopupGroup(fade, group.Get(), shown, duration, *this);
    if (!instant) {
        co_await Engine::WaitRealtime{duration};
    }
    if (shown) {
        OnShowFinished();
    } else {
        OnHideFinished();
    }
}

} // namespace Tovel::UI
