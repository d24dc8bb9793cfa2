#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ui/push_button.h"

#include <functional>
#include <string>

namespace Tovel {

// The consent question, outside the UI manager: accept or decline closes it and tells whoever
// showed it (once); the privacy button opens the policy in the browser and leaves it open.
class GDPRPopup final : public Engine::Component {
public:
    static constexpr const char* DefaultPrivacyPolicyLink = "https://tovel.games/privacy";

    // One-shot: dropped after the answer.
    std::function<void(bool)> onGDPRAnswered;
    Engine::Handle<UI::PushButton> m_acceptButton;
    Engine::Handle<UI::PushButton> m_declineButton;
    Engine::Handle<UI::PushButton> m_privacyPolicyLinkButton;
    std::string m_privacyPolicyLink = DefaultPrivacyPolicyLink;

    void OnAcceptButtonClicked() { Answer(true); }
    void OnDeclineButtonClicked() { Answer(false); }
    // Opened through the platform, which takes only http and https addresses.
    void OnPrivacyPolicyButtonClicked();

    void Start() override;
    void OnDestroy() override;

private:
    void Answer(bool accepted);

    Engine::ConnectionList m_clicks;
};

} // namespace Tovel
