#pragma once

#include "engine/canvas/button.h"
#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"

#include <string>

namespace Tovel {

class MediationAdAgent;

// The ad as the player sees it in the window: a card over the whole screen while the network
// plays an ad, counting down the seconds left. The close button comes after a short delay and
// ends the ad at once, so a rewarded video closed early brings nothing. It runs on real time,
// since the game is frozen behind it.
class AdCard : public Engine::Component {
public:
    // Real seconds an ad plays before the player may close it.
    static constexpr double CloseButtonDelay = 0.5;

    // Builds the card on its own canvas over every other, kept across scene loads.
    static AdCard& Create(Engine::Scene& scene, MediationAdAgent& agent);

    void Update() override;
    void OnClickClose();

    bool isShown() const;
    bool isCloseButtonShown() const;
    const std::string& countdownText() const;
    Engine::Button* closeButton() const { return m_closeButton.Get(); }

private:
    void Refresh();

    Engine::Handle<MediationAdAgent> m_agent;
    Engine::Handle<Engine::GameObject> m_panel;
    Engine::Handle<Engine::Label> m_title;
    Engine::Handle<Engine::Label> m_hint;
    Engine::Handle<Engine::Label> m_placement;
    Engine::Handle<Engine::Label> m_countdown;
    Engine::Handle<Engine::Button> m_closeButton;
    Engine::Connection m_closeClick;
};

} // namespace Tovel
