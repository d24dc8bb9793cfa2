/*
 * Holds the callback and placement of an ad request while the implementation's Internal method
 * runs it, then passes the outcome back through the Report methods. A new request of the same kind
 * replaces the waiting callback, and both kinds share one placement field.
 */
#include "game/ads/a_ads_agent.h"

#include <utility>

namespace Tovel {

void AAdsAgent::Initialize(InitializeDone onInitializeDone) {
    m_onInitializeDone = std::move(onInitializeDone);
    InitializeInternal();
}

void AAdsAgent::ShowInterstitial(std::string_view placementId, InterstitialCallback callback) {
    // Stored before the internal call, since an implementation such as NoFillAdAgent reports its
    // result from inside it.
    m_interstitialEventAction = std::move(callback);
    m_showingPlacement = placementId;
    ShowInterstitialInternal(placementId);
}

void AAdsAgent::ShowRewardedVideo(std::string_view placementId, RewardedVideoCallback callback) {
    m_rewardedVideoEventAction = std::move(callback);
    m_showingPlacement = placementId;
    ShowRewardedVideoInternal(placementId);
}

void AAdsAgent::ReportInitialized() {
    m_timeSinceLastAd = 0.0f;
    if (InitializeDone done = std::exchange(m_onInitializeDone, {})) {
        done(true);
    }
}

void AAdsAgent::ReportInterstitial(InterstitialEvent event) {
    if (event == InterstitialEvent::Closed) {
        onAdShown.Raise(m_showingPlacement);
    }
    // Emptying the member first makes the callback run once and lets it request another ad without
    // losing the new callback.
    if (InterstitialCallback callback = std::exchange(m_interstitialEventAction, {})) {
        callback(event);
    }
}

void AAdsAgent::ReportRewardedVideo(RewardedVideoEvent event) {
    if (event != RewardedVideoEvent::Failed) {
        onAdShown.Raise(m_showingPlacement);
    }
    if (RewardedVideoCallback callback = std::exchange(m_rewardedVideoEventAction, {})) {
        callback(event);
    }
}

} // namespace Tovel
