#pragma once

#include "game/ads/a_ads_agent.h"
#include "game/ads/ad_presenter.h"
#include "game/ads/simulated_ad_network.h"

#include <cstdint>

namespace Tovel {

// The interstitial pacing settings of an agent, with the defaults of a fresh component.
struct InterstitialPacing {
    int delayBetweenInterstitials = 30;
    int timeBeforeFirstInterstitial = 30;
    int intervalBetweenInterstitials = 0;
    int numEventsBeforeFirstInterstitial = 2;
    bool rewardedResetsInterTimers = false;
    bool useTimeAndInterval = false;

    // Whether pacing lets an interstitial through, given the seconds since the last one and the
    // checks made since (this one counted).
    bool Allows(float timeSinceLastAd, int counter, int eventToCompare) const;
};

// The agent that loads ads ahead from a mediation network, retries failed loads with a doubling
// delay, paces interstitials and reports every step to analytics. In the window the ad card
// plays its ads: each runs its length, and may be closed early (for no reward) after a delay.
class MediationAdAgent : public AAdsAgent, public IAdPresenter {
public:
    // Real seconds an ad plays before the player may close it.
    static constexpr double CloseButtonDelay = 0.5;

    MediationAdAgent(AdNetworkSettings settings, std::uint32_t seed);

    InterstitialPacing pacing;

    bool IsInterstitialReady(std::string_view placementId, int eventToCompare) override;
    bool IsRewardedAdReady(std::string_view placementId) override;
    void ShowBanner() override;
    void HideBanner() override;

    std::optional<AdOnScreen> adOnScreen() const override;
    void CloseAd() override;
    void SkipAd() override {}

    SimulatedAdNetwork& network() { return m_network; }
    const SimulatedAdNetwork& network() const { return m_network; }
    int interstitialCounter() const { return m_interstitialCounter; }
    int retryAttempt(AdKind kind) const { return m_retryAttempt[static_cast<int>(kind)]; }
    // Seconds of game time until the pending retry load of the kind, if one is scheduled.
    std::optional<double> retryIn(AdKind kind) const { return m_retryIn[static_cast<int>(kind)]; }

    void Update() override;
    // One frame of the agent: game seconds drive the pacing clock and the retries, real seconds
    // the network (ads play while the game is frozen).
    void Step(float gameSeconds, float realSeconds);

protected:
    void InitializeInternal() override;
    void ShowInterstitialInternal(std::string_view placementId) override;
    void ShowRewardedVideoInternal(std::string_view placementId) override;

private:
    void OnLoadFailed(AdKind kind);
    void OnDisplayFailed(AdKind kind, const std::string& placement);
    void OnHidden(AdKind kind, const std::string& placement);

    SimulatedAdNetwork m_network;
    bool m_isInitialized = false;
    bool m_showBannerAtInit = false;
    bool m_rvClicked = false;
    bool m_rvRewarded = false;
    int m_interstitialCounter = 0;
    int m_retryAttempt[2] = {0, 0};
    std::optional<double> m_retryIn[2];
};

} // namespace Tovel
