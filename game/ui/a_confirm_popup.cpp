/*
 * Routes the two buttons to their callbacks and makes the end of a hide count as a decline.
 */
#include "game/ui/a_confirm_popup.h"

#include <utility>

namespace Tovel::UI {

void AConfirmPopup::Awake() {
    AClosablePopup::Awake();
    if (PushButton* accept = m_acceptButton.Get()) {
        m_clicks += accept->onClick.Connect([this] { OnAcceptButtonPressed(); });
    }
    if (PushButton* decline = m_declineButton.Get()) {
        m_clicks += decline->onClick.Connect([this] { OnDeclineButtonPressed(); });
    }
}

void AConfirmPopup::OnAcceptButtonPressed() {
    if (onConfirm) {
        onConfirm();
    }
}

void AConfirmPopup::OnDeclineButtonPressed() {
    // Emptied before the call: a decline press followed by the end of the hide reports once, and
    // the callback may set a new onDecline.
    if (std::function<void()> decline = std::exchange(onDecline, {})) {
        decline();
    }
}

void AConfirmPopup::OnHideFinished() {
    OnDeclineButtonPressed();
    AClosablePopup::OnHideFinished();
}

void AConfirmPopup::OnDisable() {
    onConfirm = {};
    onDecline = {};
    AClosablePopup::OnDisable();
}

} // namespace Tovel::UI
