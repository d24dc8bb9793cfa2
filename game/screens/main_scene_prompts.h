#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Tovel {

class GDPRPopup;

// The questions the main scene puts to the player on its own:
// - the consent question at start, until the save holds an answer;
// - the network alert when the connection is lost while playing;
// - the rating request, when the platform's rating prompt lets it show: each upgrade bought
//   counts towards the prompt, which is asked for when the upgrade popup closes, until the
//   player has rated.
class MainScenePrompts final : public Engine::Component {
public:
    Engine::Handle<GDPRPopup> m_gdprPopup;

    void Start() override;
    void OnDestroy() override;

private:
    void ShowConsentIfUnanswered();
    void OnNetworkReachabilityChange(bool reachable);
    void AskForRating();
    void OpenRatingPopup();

    Engine::ConnectionList m_connections;
};

} // namespace Tovel
