#pragma once

#include "game/ads/a_ads_agent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovel::Testing {

// An agent whose ads are ready when told; a shown ad ends when the test says, or, when a result
// is given beforehand, inside the request itself.
class ScriptedAdAgent final : public AAdsAgent {
public:
    bool ready = true;
    std::optional<RewardedVideoEvent> rewardedResultAtOnce;
    std::vector<std::string> shown;
    bool bannerShown = false;

    bool IsInterstitialReady(std::string_view, int) override { return ready; }
    bool IsRewardedAdReady(std::string_view) override { return ready; }
    void ShowBanner() override { bannerShown = true; }
    void HideBanner() override { bannerShown = false; }
    void EndInterstitial(InterstitialEvent event) { ReportInterstitial(event); }
    void EndRewardedVideo(RewardedVideoEvent event) { ReportRewardedVideo(event); }

protected:
    void InitializeInternal() override { ReportInitialized(); }
    void ShowInterstitialInternal(std::string_view placement) override {
        shown.emplace_back(placement);
    }
    void ShowRewardedVideoInternal(std::string_view placement) override {
        shown.emplace_back(placement);
        if (rewardedResultAtOnce) {
            ReportRewardedVideo(*rewardedResultAtOnce);
        }
    }
};

} // namespace Tovel::Testing
