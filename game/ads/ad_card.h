#pragma once

#include "engine/canvas/button.h"
#include "engine/canvas/label.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "game/ads/ad_presenter.h"

#include <concepts>
#include <string>

namespace Tovel {

// The ad as the player sees it in the window: a card over the whole screen while the agent has
// an ad on screen, with the placement that asked for it, a countdown for an ad that plays a set
// length, and the buttons the ad offers (close, skip). It follows the agent on real time, since
// the game is frozen behind it.
class AdCard : public Engine::Component {
public:
    // Builds the card on its own canvas over every other, kept across scene loads.
    template <typename Agent>
    requires std::derived_from<Agent, Engine::Component> && std::derived_from<Agent, IAdPresenter>
    static AdCard& Create(Engine::Scene& scene, Agent& agent) {
        return Create(scene, agent, agent);
    }

    void Update() override;
    void OnClickClose();
    void OnClickSkip();

    bool isShown() const;
    bool isCloseButtonShown() const;
    bool isSkipButtonShown() const;
    const std::string& countdownText() const;
    const std::string& placementText() const;
    Engine::Button* closeButton() const { return m_closeButton.Get(); }
    Engine::Button* skipButton() const { return m_skipButton.Get(); }

private:
    static AdCard& Create(Engine::Scene& scene, Engine::Component& agent, IAdPresenter& presenter);
    // The agent's presenter is the agent itself: reached only while the agent lives.
    IAdPresenter* Presenter() const { return m_agent ? m_presenter : nullptr; }
    void Refresh();

    Engine::Handle<Engine::Component> m_agent;
    IAdPresenter* m_presenter = nullptr;
    Engine::Handle<Engine::GameObject> m_panel;
    Engine::Handle<Engine::Label> m_title;
    Engine::Handle<Engine::Label> m_hint;
    Engine::Handle<Engine::Label> m_placement;
    Engine::Handle<Engine::Label> m_countdown;
    Engine::Handle<Engine::Button> m_closeButton;
    Engine::Handle<Engine::Button> m_skipButton;
    Engine::Connection m_closeClick;
    Engine::Connection m_skipClick;
};

} // namespace Tovel
