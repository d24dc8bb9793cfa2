#include "game/ui/a_ui_popup.h"

#include "engine/core/game_object.h"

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

} // namespace Tovel::UI
