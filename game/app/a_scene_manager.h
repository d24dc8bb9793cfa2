#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ads/a_ads_agent.h"

#include <functional>
#include <string_view>

namespace Tovel {

namespace UI {
class AUIManager;
}

// The manager of one scene: the glue between gameplay and the ad agent, and the scene's access
// to its UI. Each scene has exactly one.
//
// An interstitial or a rewarded video plays behind the UI manager's "Loading ad" busy overlay
// with the game frozen (time scale 0) and every sound paused; whatever the ad's result, even a
// failure, the overlay closes, the time scale goes back to 1 and the sounds resume.
class ASceneManager : public Engine::Component {
public:
    enum class Scene { InitScene = 0, MainScene = 1 };
    static std::string_view SceneName(Scene scene);

    using RewardedVideoCallback = std::function<void(RewardedVideoEvent)>;

    static inline Engine::Event<> onSceneReady;

    // Authored set-up: the scene's UI manager (may be none).
    void SetUIManager(UI::AUIManager* manager);
    virtual UI::AUIManager* UI() const;

    // Registers itself with the application manager and gives its UI manager this scene
    // manager; a scene opened without the start-up scene sends the game back to it.
    void Awake() override;

    // True when the interstitial was requested.
    bool ShowInterstitial(std::string_view _placement);
    // True when the video was requested; `_adEvent` then hears how it ended. Refused, the
    // callback is kept but never called.
    bool ShowRewardedVideo(RewardedVideoCallback _adEvent, std::string_view _placement);
    // Asks the ad agent for its banner when the game's ad switches allow it.
    void ShowBanner();
    void HideBanner();
    void CloseActivePopup(bool _force);
    void SetSceneReady() { onSceneReady.Raise(); }
    virtual void OnQuit() {}

protected:
    // False when this manager sent the game back to the start-up scene at creation.
    bool IsRegistered() const { return m_registered; }

private:
    void OpenAdCurtain();
    // Undoes OpenAdCurtain. Class-wide: an ad may end after its scene manager is gone, and the
    // game must not stay frozen.
    static void CloseAdCurtain(Engine::Handle<ASceneManager> manager);

    Engine::Handle<UI::AUIManager> m_UIManager;
    RewardedVideoCallback m_rewardedAdCallback;
    bool m_registered = false;
};

} // namespace Tovel
