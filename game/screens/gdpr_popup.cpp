/*
 * Connects the three consent buttons to their handlers, and passes an answer to the waiting
 * callback before hiding the object.
 */
#include "game/screens/gdpr_popup.h"

#include "engine/core/game_object.h"
#include "engine/platform/platform_system.h"

namespace Tovel {

void GDPRPopup::Start() {
    const auto wire = [this](const Engine::Handle<UI::PushButton>& button, auto action) {
        if (UI::PushButton* b = button.Get()) {
            m_clicks += b->onClick.Connect([this, action] { (this->*action)(); });
        }
    };
    wire(m_acceptButton, &GDPRPopup::OnAcceptButtonClicked);
    wire(m_declineButton, &GDPRPopup::OnDeclineButtonClicked);
    wire(m_privacyPolicyLinkButton, &GDPRPopup::OnPrivacyPolicyButtonClicked);
}

void GDPRPopup::OnDestroy() {
    m_clicks.Clear();
}

void GDPRPopup::Answer(bool accepted) {
    // The callback is moved out and the member cleared before the call, so a second answer, even
    // one given from inside the callback, finds nothing to call.
    std::function<void(bool)> answered = std::move(onGDPRAnswered);
    onGDPRAnswered = nullptr;
    if (answered) {
        answered(accepted);
    }
    GetGameObject().SetActive(false);
}

void GDPRPopup::OnPrivacyPolicyButtonClicked() {
    Engine::PlatformSystem::Of(GetEngine()).OpenUrl(m_privacyPolicyLink);
}

} // namespace Tovel
