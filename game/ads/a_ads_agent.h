#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <functional>
#include <string>
#include <string_view>

namespace Tovel {

enum class InterstitialEvent { Closed = 0, Failed = 1 };
enum class RewardedVideoEvent { Closed = 0, Rewarded = 1, Failed = 2 };
enum class BannerEvent { Loaded = 0, LoadFailed = 1, Clicked = 2, Dismissed = 3 };

// The one ad agent of the run: initialise, ask whether an ad may be shown, show one and hear how
// it ended, show and hide the banner. The application manager holds it and checks the game's
// own ad switches before asking it.
class AAdsAgent : public Engine::Component {
public:
    using InitializeDone = std::function<void(bool)>;
    using InterstitialCallback = std::function<void(InterstitialEvent)>;
    using RewardedVideoCallback = std::function<void(RewardedVideoEvent)>;

    // Starts the agent; `onInitializeDone` is told once it is ready.
    void Initialize(InitializeDone onInitializeDone);
    void ShowInterstitial(std::string_view placementId, InterstitialCallback callback);
    void ShowRewardedVideo(std::string_view placementId, RewardedVideoCallback callback);

    // Raised with the placement when the game asks for an ad (each interstitial it would show,
    // ready or not, and each rewarded video it asks for), and when one was shown (watched to its
    // end, rewarded or not); the simulator counts them.
    static inline Engine::Event<const std::string&> onAdAsked;
    static inline Engine::Event<const std::string&> onAdShown;

    // Negative while the agent is not initialised.
    float timeSinceLastAd() const { return m_timeSinceLastAd; }

    virtual bool IsInterstitialReady(std::string_view placementId, int eventToCompare) = 0;
    virtual bool IsRewardedAdReady(std::string_view placementId) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

protected:
    virtual void InitializeInternal() = 0;
    virtual void ShowInterstitialInternal(std::string_view placementId) = 0;
    virtual void ShowRewardedVideoInternal(std::string_view placementId) = 0;

    // For implementations: report that initialisation is done, and how a shown ad ended.
    void ReportInitialized();
    void ReportInterstitial(InterstitialEvent event);
    void ReportRewardedVideo(RewardedVideoEvent event);

    float m_timeSinceLastAd = -1.0f;
    InterstitialCallback m_interstitialEventAction;
    RewardedVideoCallback m_rewardedVideoEventAction;
    InitializeDone m_onInitializeDone;
    std::string m_showingPlacement;
};

// An agent without any ad network: it initialises at once and never has an ad ready, so the game
// runs whole with ads switched on and nothing to show. A requested ad fails at once.
class NoFillAdAgent : public AAdsAgent {
public:
    bool IsInterstitialReady(std::string_view, int) override { return false; }
    bool IsRewardedAdReady(std::string_view) override { return false; }
    void ShowBanner() override {}
    void HideBanner() override {}

protected:
    void InitializeInternal() override { ReportInitialized(); }
    void ShowInterstitialInternal(std::string_view) override {
        ReportInterstitial(InterstitialEvent::Failed);
    }
    void ShowRewardedVideoInternal(std::string_view) override {
        ReportRewardedVideo(RewardedVideoEvent::Failed);
    }
};

} // namespace Tovel
