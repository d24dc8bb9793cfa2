/*
 * Keeps one ad of each kind loading ahead from a simulated network and turns its callbacks into
 * reports, analytics and further loads. Initialization starts both loads, then Step runs the retry
 * timers and advances the network. The pacing clock and counter tie the parts together: Step and
 * the readiness check raise them, while a displayed interstitial, or a rewarded video if the
 * settings say so, sets them back.
 */
#include "game/ads/mediation_ad_agent.h"

#include "engine/core/engine.h"
#include "game/ads/ad_analytics.h"

#include <cmath>

namespace Tovel {

// Decides in stages, and the event threshold comes first: with the default of 2, events 0 and 1
// are refused however long the player has waited.
bool InterstitialPacing::Allows(float timeSinceLastAd, int counter, int eventToCompare) const {
    const int d = delayBetweenInterstitials;
    const int i = intervalBetweenInterstitials;
    if (eventToCompare < numEventsBeforeFirstInterstitial) {
        return false;
    }
    // With neither limit positive there is nothing to wait for.
    if (d <= 0 && i <= 0) {
        return true;
    }
    if (useTimeAndInterval) {
        // In this mode every positive limit must be met, and one that is zero or less is ignored.
        // With a delay of 30 and an interval of 3, the second check at 31 seconds is refused and
        // the third passes.
        return !(d > 0 && timeSinceLastAd < static_cast<float>(d)) && !(i > 0 && counter < i);
    }
    // Otherwise either limit is enough. A negative delay passes here whatever the counter says.
    if ((d > 0 && timeSinceLastAd >= static_cast<float>(d)) || d < 0) {
        return true;
    }
    // Too little time has passed, so the counter decides. With a delay of 30 and an interval of 3,
    // the third check passes even at 12 seconds; with an interval of 0 there is no such shortcut
    // and only time helps.
    return !(i == 0 || (i > 0 && counter < i));
}

MediationAdAgent::MediationAdAgent(AdNetworkSettings settings, std::uint32_t seed)
    : m_network(settings, seed) {
    // The callbacks capture this agent by address, so it must stay where it was built for as long
    // as the network can call them.
    m_network.SetListener({
        .loaded = [this](AdKind kind) { m_retryAttempt[static_cast<int>(kind)] = 0; },
        .loadFailed = [this](AdKind kind) { OnLoadFailed(kind); },
        .displayed =
            [this](AdKind kind, const std::string& placement) {
                SendAdEvent("video_ads_started", kind, placement, "start");
                if (kind == AdKind::Interstitial) {
                    // Pacing restarts when the ad appears, not when it is hidden.
                    m_timeSinceLastAd = 0.0f;
                    m_interstitialCounter = 0;
                }
            },
        .displayFailed = [this](AdKind kind,
                                const std::string& placement) { OnDisplayFailed(kind, placement); },
        .rewardReceived = [this](const std::string&) { m_rvRewarded = true; },
        .hidden = [this](AdKind kind, const std::string& placement) { OnHidden(kind, placement); },
    });
}

void MediationAdAgent::InitializeInternal() {
    // The simulated network is ready at once; the first ads start loading now.
    ReportInitialized();
    m_network.Load(AdKind::Interstitial);
    m_network.Load(AdKind::Rewarded);
    // ShowBanner called before initialization only leaves this flag, and the request is carried
    // out here.
    if (m_showBannerAtInit) {
        m_network.ShowBanner();
    }
    m_isInitialized = true;
    // A first wait longer than the delay gives a negative start: 50 against 30 starts at -20 and
    // reaches 30 after 50 game seconds.
    m_timeSinceLastAd =
        static_cast<float>(pacing.delayBetweenInterstitials - pacing.timeBeforeFirstInterstitial);
}

void MediationAdAgent::Update() {
    const Engine::Time& time = Engine::Engine::Current().GetTime();
    Step(time.GetDeltaTime(), time.GetUnscaledDeltaTime());
}

void MediationAdAgent::Step(float gameSeconds, float realSeconds) {
    if (m_isInitialized) {
        m_timeSinceLastAd += gameSeconds;
    }
    for (const AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        std::optional<double>& retry = m_retryIn[static_cast<int>(kind)];
        // Retries count game time, so they stand still while the game is frozen, though a playing
        // ad goes on.
        if (retry && (*retry -= gameSeconds) <= 0.0) {
            // Cleared before loading, so that a failure reported during the call can schedule a
            // new retry without losing it here.
            retry.reset();
            m_network.Load(kind);
        }
    }
    m_network.Advance(realSeconds);
}

bool MediationAdAgent::IsInterstitialReady(std::string_view, int eventToCompare) {
    // Counted even when pacing or the network then says no, so call this once per real
    // opportunity.
    ++m_interstitialCounter;
    return pacing.Allows(m_timeSinceLastAd, m_interstitialCounter, eventToCompare) &&
           m_network.IsReady(AdKind::Interstitial);
}

bool MediationAdAgent::IsRewardedAdReady(std::string_view) {
    return m_network.IsReady(AdKind::Rewarded);
}

void MediationAdAgent::ShowBanner() {
    if (!m_isInitialized) {
        m_showBannerAtInit = true;
        return;
    }
    m_network.ShowBanner();
}

void MediationAdAgent::HideBanner() {
    m_network.HideBanner();
}

std::optional<AdOnScreen> MediationAdAgent::adOnScreen() const {
    const SimulatedAdNetwork::Showing* showing = m_network.showing();
    if (showing == nullptr) {
        return std::nullopt;
    }
    return AdOnScreen{.kind = showing->kind,
                      .placementText = PlacementText(showing->placement),
                      .secondsLeft = showing->remaining,
                      .canClose = showing->played >= CloseButtonDelay};
}

void MediationAdAgent::CloseAd() {
    const std::optional<AdOnScreen> ad = adOnScreen();
    // The close delay is checked again here, so a press that comes before 0.5 played seconds does
    // nothing.
    if (ad && ad->canClose) {
        m_network.CloseEarly();
    }
}

void MediationAdAgent::ShowInterstitialInternal(std::string_view placementId) {
    const std::string placement(placementId);
    if (!m_network.IsReady(AdKind::Interstitial)) {
        ReportInterstitial(InterstitialEvent::Failed);
        SendAdEvent("video_ads_available", AdKind::Interstitial, placement, "not_available");
        return;
    }
    SendAdEvent("video_ads_available", AdKind::Interstitial, placement, "success");
    m_network.Show(AdKind::Interstitial, placement);
}

void MediationAdAgent::ShowRewardedVideoInternal(std::string_view placementId) {
    const std::string placement(placementId);
    // These flags describe a single video, so they are cleared before the readiness test; OnHidden
    // reads them to choose the outcome.
    m_rvClicked = false;
    m_rvRewarded = false;
    if (!m_network.IsReady(AdKind::Rewarded)) {
        SendAdEvent("video_ads_available", AdKind::Rewarded, placement, "not_available");
        ReportRewardedVideo(RewardedVideoEvent::Failed);
        return;
    }
    SendAdEvent("video_ads_available", AdKind::Rewarded, placement, "success");
    m_network.Show(AdKind::Rewarded, placement);
}

void MediationAdAgent::OnLoadFailed(AdKind kind) {
    // Each kind has its own count, raised before the delay is worked out: the first failure waits
    // 2 seconds and the third 8. A successful load sets it back to 0.
    int& attempt = m_retryAttempt[static_cast<int>(kind)];
    ++attempt;
    // In floating point: 2, 4, 8 ... seconds, with no integer step that could truncate to 0.
    m_retryIn[static_cast<int>(kind)] = std::pow(2.0, static_cast<double>(attempt));
    if (kind == AdKind::Interstitial) {
        ReportInterstitial(InterstitialEvent::Failed);
    } else {
        ReportRewardedVideo(RewardedVideoEvent::Failed);
    }
}

void MediationAdAgent::OnDisplayFailed(AdKind kind, const std::string& placement) {
    m_network.Load(AdKind::Interstitial);
    SendAdEvent("video_ads_started", kind, placement, "failed");
    if (kind == AdKind::Interstitial) {
        ReportInterstitial(InterstitialEvent::Failed);
        return;
    }
    // The rewarded ad that failed is replaced by the next rewarded ad.
    m_network.Load(AdKind::Rewarded);
    // The replacement load is requested before the report, so a handler reacting to the failure
    // finds it already asked for.
    ReportRewardedVideo(RewardedVideoEvent::Failed);
}

void MediationAdAgent::OnHidden(AdKind kind, const std::string& placement) {
    if (kind == AdKind::Interstitial) {
        m_network.Load(AdKind::Interstitial);
        SendAdEvent("video_ads_watch", kind, placement, "watched");
        ReportInterstitial(InterstitialEvent::Closed);
        return;
    }
    SendAdEvent("video_ads_watch", kind, placement,
                m_rvClicked ? "clicked" : (m_rvRewarded ? "watched" : "canceled"));
    // The reward is settled only once the ad is hidden. A rewarded video reports Rewarded and then
    // Closed, a canceled one just Closed.
    if (m_rvRewarded) {
        ReportRewardedVideo(RewardedVideoEvent::Rewarded);
        if (pacing.rewardedResetsInterTimers) {
            // A negative clock is kept, so a long first wait is not cut short: 12 becomes 0, but
            // -20 stays.
            if (m_timeSinceLastAd > 0.0f) {
                m_timeSinceLastAd = 0.0f;
            }
            m_interstitialCounter = 0;
        }
    }
    m_network.Load(AdKind::Rewarded);
    ReportRewardedVideo(RewardedVideoEvent::Closed);
}

} // namespace Tovel
