/*
 * Plays simulated ads around one pending record. A show request fills the record, Step counts down
 * its delay and opens a panel, and a button press or the end of the play length raises the panel's
 * event. The handler connected to that event clears the record, sends analytics and reports the
 * outcome. A panel object exists only while the record does, so code that finds a panel may read
 * the record without checking it.
 */
#include "game/ads/editor_ad_agent.h"

#include "engine/core/engine.h"
#include "game/ads/ad_analytics.h"

#include <utility>

namespace Tovel {

void EditorAgentInterstitial::SetPlacement(std::string_view placementId) {
    m_placementIdText = PlacementText(placementId);
}

void EditorAdAgent::InitializeInternal() {
    ReportInitialized();
    // The clock starts part way through the normal delay, so only the first wait is left. With a
    // delay of 30 and a first wait of 10 it starts at 20, and ten game seconds remain.
    m_timeSinceLastAd =
        static_cast<float>(pacing.delayBetweenInterstitials - pacing.timeBeforeFirstInterstitial);
    m_isInitilized = true;
}

void EditorAdAgent::Update() {
    const Engine::Time& time = Engine::Engine::Current().GetTime();
    Step(time.GetDeltaTime(), time.GetUnscaledDeltaTime());
}

void EditorAdAgent::Step(float gameSeconds, float realSeconds) {
    if (m_isInitilized) {
        m_timeSinceLastAd += gameSeconds;
    }
    if (!m_pending) {
        return;
    }
    if (m_pending->delayLeft > 0.0f) {
        // A long frame carries over into play time: with 0.5 left and a step of 0.7, the panel
        // opens with 0.2 already played, leaving 4.8 of 5 seconds.
        if ((m_pending->delayLeft -= realSeconds) > 0.0f) {
            return;
        }
        // What the delay step overshot is already played.
        realSeconds = -m_pending->delayLeft;
        OpenPanel();
    }
    // Without a watch length the test stops at its first half, so playLeft never runs down and
    // only a button ends the ad.
    if (!m_watchSeconds || (m_pending->playLeft -= realSeconds) > 0.0f) {
        return;
    }
    // A timed end takes the same path as the close button, so a rewarded video counts as watched.
    CloseAd();
}

// Asking is not free of effects: each check raises the counter, even when the answer is no.
bool EditorAdAgent::IsInterstitialReady(std::string_view, int eventToCompare) {
    ++m_interstitialCounter;
    return pacing.Allows(m_timeSinceLastAd, m_interstitialCounter, eventToCompare);
}

void EditorAdAgent::ShowInterstitialInternal(std::string_view placementId) {
    // A new request replaces one still waiting or playing, without reporting it.
    m_currentInterstitial.reset();
    m_currentRewardedVideo.reset();
    SendAdEvent("video_ads_available", AdKind::Interstitial, std::string(placementId), "success");
    m_pending = Pending{.kind = AdKind::Interstitial, .placement = std::string(placementId)};
}

void EditorAdAgent::ShowRewardedVideoInternal(std::string_view placementId) {
    m_currentInterstitial.reset();
    m_currentRewardedVideo.reset();
    SendAdEvent("video_ads_available", AdKind::Rewarded, std::string(placementId), "success");
    m_pending = Pending{.kind = AdKind::Rewarded, .placement = std::string(placementId)};
}

void EditorAdAgent::OpenPanel() {
    m_pending->delayLeft = 0.0f;
    // Play time is set here rather than at the request, so waiting for the panel uses none of it.
    m_pending->playLeft = m_watchSeconds.value_or(0.0f);
    if (m_pending->kind == AdKind::Interstitial) {
        m_currentInterstitial = std::make_unique<EditorAgentInterstitial>();
        m_currentInterstitial->SetPlacement(m_pending->placement);
        m_panelClose = m_currentInterstitial->onClose.Connect([this] { CloseInterstitial(); });
    } else {
        m_currentRewardedVideo = std::make_unique<EditorAgentRewardedVideo>();
        m_currentRewardedVideo->SetPlacement(m_pending->placement);
        m_panelClose =
            m_currentRewardedVideo->onClose.Connect([this] { CloseRewardedVideo(true); });
        m_panelSkip = m_currentRewardedVideo->onSkip.Connect([this] { CloseRewardedVideo(false); });
    }
    SendAdEvent("video_ads_started", m_pending->kind, m_pending->placement, "start");
}

std::optional<AdOnScreen> EditorAdAgent::adOnScreen() const {
    const EditorAgentInterstitial* panel = m_currentInterstitial.get();
    // The rewarded panel derives from the interstitial one, so one base pointer can read the
    // placement line of either.
    if (panel == nullptr) {
        panel = m_currentRewardedVideo.get();
    }
    if (panel == nullptr) {
        return std::nullopt;
    }
    std::optional<double> secondsLeft;
    if (m_watchSeconds) {
        secondsLeft = m_pending->playLeft;
    }
    return AdOnScreen{.kind = m_pending->kind,
                      .placementText = panel->placementIdText(),
                      .secondsLeft = secondsLeft,
                      .canClose = true,
                      .canSkip = m_currentRewardedVideo != nullptr};
}

void EditorAdAgent::CloseAd() {
    if (m_currentInterstitial) {
        m_currentInterstitial->OnClickClose();
    } else if (m_currentRewardedVideo) {
        m_currentRewardedVideo->OnClickClose();
    }
}

void EditorAdAgent::SkipAd() {
    if (m_currentRewardedVideo) {
        m_currentRewardedVideo->OnClickSkip();
    }
}

void EditorAdAgent::CloseInterstitial() {
    // The record is emptied before anything is reported, so a handler that requests another ad at
    // once does not have its new request wiped here.
    const std::string placement = std::exchange(m_pending, std::nullopt)->placement;
    m_currentInterstitial.reset();
    SendAdEvent("video_ads_watch", AdKind::Interstitial, placement, "watched");
    m_timeSinceLastAd = 0.0f;
    m_interstitialCounter = 0;
    ReportInterstitial(InterstitialEvent::Closed);
}

void EditorAdAgent::CloseRewardedVideo(bool watched) {
    const std::string placement = std::exchange(m_pending, std::nullopt)->placement;
    m_currentRewardedVideo.reset();
    SendAdEvent("video_ads_watch", AdKind::Rewarded, placement, watched ? "watched" : "canceled");
    if (!watched) {
        // A skipped video reports Failed alone, with no Closed after it, and leaves the pacing
        // clock and counter as they were.
        ReportRewardedVideo(RewardedVideoEvent::Failed);
        return;
    }
    if (pacing.rewardedResetsInterTimers) {
        m_timeSinceLastAd = 0.0f;
        m_interstitialCounter = 0;
    }
    // Both reach the caller: the reward, then the close.
    RewardedVideoCallback callback = m_rewardedVideoEventAction;
    // The callback was copied first, so Closed still reaches the caller of this video if handling
    // the reward changes the member.
    ReportRewardedVideo(RewardedVideoEvent::Rewarded);
    if (callback) {
        callback(RewardedVideoEvent::Closed);
    }
}

void EditorAdAgent::ShowBanner() {
    if (!m_currentBanner) {
        m_currentBanner = BannerTemplate;
    }
}

void EditorAdAgent::HideBanner() {
    m_currentBanner.reset();
}

} // namespace Tovel
