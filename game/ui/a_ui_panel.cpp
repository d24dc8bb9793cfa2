/*
 * Runs a panel's show and hide as timed routines that move its containers, wait out the duration
 * and end in OnShowFinished or OnHideFinished. Either request cancels the routine in progress, so
 * a hide cut short by a new show neither deactivates the panel nor runs the close actions; they
 * stay queued until a hide completes.
 */
#include "game/ui/a_ui_panel.h"

#include "engine/core/game_object.h"
#include "game/ui/move_and_fade_rect_transform.h"

#include <algorithm>
#include <utility>

namespace Tovel::UI {

void AUIPanel::AddContainer(MoveAndFadeRectTransform& container) {
    m_containerMoveArray.emplace_back(container);
}

void AUIPanel::AddCloseAnimationFinishedAction(std::function<void()> action) {
    if (action) {
        m_closeAnimationFinished.push_back(std::move(action));
    }
}

void AUIPanel::Awake() {
    ResetToHiddenValue();
}

void AUIPanel::ResetToHiddenValue() {
    SetContainerVisible(false, true);
}

void AUIPanel::SetContainerVisible(bool visible, bool instant) {
    for (const auto& entry : m_containerMoveArray) {
        MoveAndFadeRectTransform* container = entry.Get();
        // A container whose own object is switched off is skipped and gets neither the show nor
        // the hide.
        if (container != nullptr && container->GetGameObject().IsActiveSelf()) {
            container->SetVisible(visible, instant);
        }
    }
}

void AUIPanel::ShowPanel(float delay, bool instant) {
    Restart(m_showRoutine, [&] { return ShowPanelCR(delay, instant); });
}

void AUIPanel::HidePanel(float delay, bool instant) {
    Restart(m_hideRoutine, [&] { return HidePanelCR(delay, instant); });
}

Engine::Routine AUIPanel::ShowPanelCR(float delay, bool instant) {
    // With a delay of 0.2 and the default duration of 0.4, OnShowFinished comes about 0.6 seconds
    // after the start; instant drops only the 0.4.
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    SetContainerVisible(true, instant);
    if (!instant) {
        co_await Engine::WaitRealtime{m_showDuration};
    }
    OnShowFinished();
}

void AUIPanel::OnShowFinished() {
    SetCanClick(true);
}

Engine::Routine AUIPanel::HidePanelCR(float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0.0f) {
        co_await Engine::WaitRealtime{delay};
    }
    SetContainerVisible(false, instant);
    if (!instant) {
        co_await Engine::WaitRealtime{m_hideDuration};
    }
    OnHideFinished();
}

void AUIPanel::OnHideFinished() {
    // Deactivated before the actions run, so an action that reopens this panel is not undone here.
    GetGameObject().SetActive(false);
    // Taken out first: an action may queue the next one (a panel reopened and closed again).
    std::vector<std::function<void()>> actions = std::exchange(m_closeAnimationFinished, {});
    for (const auto& action : actions) {
        action();
    }
}

} // namespace Tovel::UI
