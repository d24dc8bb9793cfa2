#pragma once

#include "engine/core/event.h"
#include "game/ads/a_ads_agent.h"
#include "game/ads/ad_presenter.h"
#include "game/ads/mediation_ad_agent.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tovel {

// The simulated interstitial panel: its placement line and a close button.
class EditorAgentInterstitial {
public:
    void SetPlacement(std::string_view placementId);
    void OnClickClose() { onClose.Raise(); }
    const std::string& placementIdText() const { return m_placementIdText; }

    Engine::Event<> onClose;

private:
    std::string m_placementIdText;
};

// The simulated rewarded panel: closing it watched the video through, skipping it did not.
class EditorAgentRewardedVideo : public EditorAgentInterstitial {
public:
    void OnClickSkip() { onSkip.Raise(); }

    Engine::Event<> onSkip;
};

// An agent with no ad network at all: every ad is ready and shows as a simulated panel after a
// short real-time delay, so the whole ad path runs and can be tested offline. In the window the
// ad card draws the panel and its buttons, and the panel waits for the player. Where nobody
// presses them (headless, or a bot playing), a panel closes itself once it has played its length.
class EditorAdAgent : public AAdsAgent, public IAdPresenter {
public:
    // Real seconds between a show request and its panel.
    static constexpr float PanelDelay = 0.5f;
    // Panel names in the game's resources; only the phone bottom banner is ever shown.
    static constexpr std::string_view InterstitialTemplate = "EditorIniterstitial";
    static constexpr std::string_view RewardedVideoTemplate = "EditorRewardedVideo";
    static constexpr std::string_view BannerTemplate = "EditorPhoneBannerBottom";

    // Real seconds a panel plays before it closes itself, as watched through.
    static constexpr float WatchSeconds = 5.0f;

    // With no watch length a panel stays until one of its buttons is pressed.
    explicit EditorAdAgent(std::optional<float> watchSeconds = WatchSeconds)
        : m_watchSeconds(watchSeconds) {}

    InterstitialPacing pacing;

    bool IsInterstitialReady(std::string_view placementId, int eventToCompare) override;
    bool IsRewardedAdReady(std::string_view) override { return true; }
    void ShowBanner() override;
    void HideBanner() override;

    std::optional<AdOnScreen> adOnScreen() const override;
    void CloseAd() override;
    void SkipAd() override;

    int interstitialCounter() const { return m_interstitialCounter; }
    EditorAgentInterstitial* currentInterstitial() const { return m_currentInterstitial.get(); }
    EditorAgentRewardedVideo* currentRewardedVideo() const { return m_currentRewardedVideo.get(); }
    // The template the banner on screen was made from, if one is.
    std::optional<std::string_view> currentBanner() const { return m_currentBanner; }

    void Update() override;
    // One frame: game seconds drive the pacing clock, real seconds the panels (they play while
    // the game is frozen).
    void Step(float gameSeconds, float realSeconds);

protected:
    void InitializeInternal() override;
    void ShowInterstitialInternal(std::string_view placementId) override;
    void ShowRewardedVideoInternal(std::string_view placementId) override;

private:
    // A show waiting for its panel, or a panel playing.
    struct Pending {
        AdKind kind;
        std::string placement;
        float delayLeft = PanelDelay;
        float playLeft = 0.0f;
    };

    void OpenPanel();
    void CloseInterstitial();
    void CloseRewardedVideo(bool watched);

    std::optional<float> m_watchSeconds;
    bool m_isInitilized = false;
    int m_interstitialCounter = 0;
    std::optional<Pending> m_pending;
    std::unique_ptr<EditorAgentInterstitial> m_currentInterstitial;
    std::unique_ptr<EditorAgentRewardedVideo> m_currentRewardedVideo;
    std::optional<std::string_view> m_currentBanner;
    Engine::Connection m_panelClose;
    Engine::Connection m_panelSkip;
};

} // namespace Tovel
