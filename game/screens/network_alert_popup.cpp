/*
 * Shows the alert with a background fade and closes it with a slide of its own. Start records the
 * panel's resting position and height, which the slide uses as its start and distance, and which
 * the next show uses to put the panel back. The m_closing flag holds from the button press until
 * the popup is enabled again, so further presses are ignored.
 */
#include "game/screens/network_alert_popup.h"

#include "engine/tween/tween_system.h"
#include "game/ui/a_ui_manager.h"
#include "game/ui/ui_tweens.h"

namespace Tovel {

void NetworkAlertPopup::Start() {
    if (UI::PushButton* close = m_closeAnimButton.Get()) {
        m_clicks += close->onClick.Connect([this] { CloseWithAnimation(); });
    }
    if (Engine::RectTransform* panel = m_panel.Get()) {
        m_panelShownPosition = panel->GetAnchoredPosition();
        m_panelContainerScreenYDelta = panel->GetRect().Size().y;
    }
}

void NetworkAlertPopup::OnEnable() {
    m_closing = false;
    UI::AUIPopup::OnEnable();
}

void NetworkAlertPopup::OnDestroy() {
    m_clicks.Clear();
    KillTweens();
}

void NetworkAlertPopup::KillTweens() {
    m_backgroundTween.Kill();
    m_panelTween.Kill();
}

// A plain function that returns the base routine, not a coroutine itself, so the background fade
// starts at the call and doesn't wait for the delay.
Engine::Routine NetworkAlertPopup::ShowPopupCR(float delay, bool instant) {
    KillTweens();
    if (Engine::RectTransform* panel = m_panel.Get()) {
        panel->SetAnchoredPosition(m_panelShownPosition);
    }
    if (Engine::CanvasGroup* background = m_background.Get()) {
        background->SetAlpha(0.0f);
        m_backgroundTween = UI::TweenAlpha(*background, 1.0f, FadeDuration)
                                .Easing(Engine::Ease::OutQuad)
                                .UseRealTime();
    }
    return UI::AUIPopup::ShowPopupCR(delay, instant);
}

void NetworkAlertPopup::CloseWithAnimation() {
    if (m_closing || !GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    m_closing = true;
    SetCanClick(false);
    KillTweens();
    if (Engine::CanvasGroup* background = m_background.Get()) {
        m_backgroundTween = UI::TweenAlpha(*background, 0.0f, CloseAnimationDuration)
                                .Easing(Engine::Ease::InQuad)
                                .UseRealTime();
    }
    if (Engine::RectTransform* panel = m_panel.Get()) {
        // The target lies one panel height below the resting position: a panel resting at y 0 with
        // height 400 ends at y -400.
        m_panelTween = UI::TweenAnchorPos(*panel,
                                          m_panelShownPosition -
                                              Engine::Vector2{0.0f, m_panelContainerScreenYDelta},
                                          CloseAnimationDuration)
                           .Easing(Engine::Ease::InQuad)
                           .UseRealTime();
    }
    StartRoutine(CloseAfterAnimationCR());
}

Engine::Routine NetworkAlertPopup::CloseAfterAnimationCR() {
    co_await Engine::WaitRealtime{CloseAnimationDuration};
    // Goes through the manager only while this popup is its active one; otherwise the manager
    // would close some other popup in its place.
    if (UI::AUIManager* ui = UIManager(); ui != nullptr && ui->activePopup() == this) {
        ui->CloseActivePopup(true);
    } else {
        Close(0.0f, true);
    }
}

} // namespace Tovel
