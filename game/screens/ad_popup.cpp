/*
 * Runs the popup that offers a world ad's reward. Init stores the ad event and fills the text, the
 * visible button and the button titles from it; a click then leads through a video, a free claim,
 * an interstitial or a refusal to one of the three behaviour methods, which call the event and
 * close the popup. The event is borrowed through a raw pointer, so Forget drops it when it goes
 * away, and the click handlers do nothing without it. Enabling and disabling the popup also hides
 * and shows the main scene's game UI.
 */
#include "game/screens/ad_popup.h"

#include "engine/core/engine.h"
#include "game/ads/a_world_ad_behaviour.h"
#include "game/analytics/analytics_manager.h"
#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/data/game_datas.h"
#include "game/screens/main_scene_ui_manager.h"
#include "game/util/math_helper.h"

#include <algorithm>

namespace Tovel {

namespace {

// Null when there is no scene or when its UI is of another type; OnEnable and OnDisable then leave
// the game UI alone.
MainSceneUIManager* MainUI() {
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    return scene != nullptr ? dynamic_cast<MainSceneUIManager*>(scene->UI()) : nullptr;
}

} // namespace

void AdPopup::Awake() {
    UI::AClosablePopup::Awake();
    if (UI::PushButton* b = m_noThanksBtn.Get()) {
        m_clicks += b->onClick.Connect([this] { OnClickNoThanksBtn(); });
    }
    if (UI::PushButton* b = m_interBtn.Get()) {
        m_clicks += b->onClick.Connect([this] { OnClickInterBtn(); });
    }
    if (UI::PushButton* b = m_rewardedBtn.Get()) {
        m_clicks += b->onClick.Connect([this] { OnClickRVBtn(); });
    }
    if (UI::PushButton* b = m_fakeRvBtn.Get()) {
        m_clicks += b->onClick.Connect([this] { OnClickFreeRVBtn(); });
    }
    // This event is static and reports other ad events too, so Forget compares addresses before it
    // acts.
    m_clicks += AWorldAdBehaviour::onAdEventGone.Connect([this](const IAdEvent& e) { Forget(e); });
}

// The connected lambdas hold a raw `this`, so they must be cut before the popup is gone.
void AdPopup::OnDestroy() {
    m_clicks.Clear();
    m_fadeTween.Kill();
}

void AdPopup::Init(IAdEvent& adEvent) {
    SetCanClick(true);
    SetAdEvent(adEvent);
}

// The pointer is set first because both setters at the end read the event and return early without
// one.
void AdPopup::SetAdEvent(IAdEvent& a) {
    m_adEvent = &a;
    if (Engine::Label* desc = m_descText.Get()) {
        desc->SetText(a.GetAdDescText());
    }
    SetIsRewardedVideoAdPopup(a.IsRewardedAdEvent());
    SetCurrencyRewarded(a.GetAdCurrencyValue());
}

void AdPopup::SetIsRewardedVideoAdPopup(bool rewarded) {
    m_isRewardedVideoAdPopup = rewarded;
    if (m_adEvent == nullptr) {
        return;
    }
    const IAdEvent& a = *m_adEvent;
    // One free claim per button name: while the name is unused, the free button takes the rewarded
    // button's place. OnClickFreeRVBtn records the name.
    m_isFreeRVAdPopup = rewarded && a.UseFreeRVSystem() &&
                        !ApplicationManager::datas().IsFreeRVUsed(a.GetAdBtnEventName());
    UI::SetShown(m_rewardedBtn, rewarded && !m_isFreeRVAdPopup);
    UI::SetShown(m_fakeRvBtn, rewarded && m_isFreeRVAdPopup);
    UI::SetShown(m_interBtn, !rewarded);
    if (UI::PushButton* no = m_noThanksBtn.Get()) {
        no->SetTitleText(a.GetNoThanksBtnText());
    }
}

void AdPopup::SetCurrencyRewarded(const Currency& currency) {
    // Stored before the flag is set, because SetHasCurrencyReward builds the title from this
    // amount.
    m_currencyRewarded = currency;
    SetHasCurrencyReward(currency.amount != 0);
}

void AdPopup::SetHasCurrencyReward(bool hasReward) {
    m_hasCurrencyReward = hasReward;
    if (m_adEvent == nullptr) {
        return;
    }
    const std::string title =
        hasReward ? MathHelper::ConvertToEngineeringNotation(m_currencyRewarded.amount, 3, 3)
                  : m_adEvent->GetAdBtnText();
    // All three take buttons get the title, so it is right whichever one is shown.
    for (const auto* button : {&m_interBtn, &m_rewardedBtn, &m_fakeRvBtn}) {
        if (UI::PushButton* b = button->Get()) {
            b->SetTitleText(title);
        }
    }
}

void AdPopup::Forget(const IAdEvent& adEvent) {
    if (m_adEvent != &adEvent) {
        return;
    }
    // Cleared before closing, so a click during the close finds no event and does nothing.
    m_adEvent = nullptr;
    if (GetGameObject().IsActiveSelf()) {
        Close(0.0f, true);
    }
}

void AdPopup::OnClickRVBtn() {
    if (!CanClick() || m_adEvent == nullptr) {
        return;
    }
    SetCanClick(false);
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    // The video's result may arrive after the popup is destroyed; the handle then gives null,
    // where a raw `this` would dangle.
    const Engine::Handle<AdPopup> self(this);
    const bool requested = scene != nullptr && scene->ShowRewardedVideo(
                                                   [self](RewardedVideoEvent result) {
                                                       if (AdPopup* popup = self.Get()) {
                                                           popup->WatchAdRV(result);
                                                       }
                                                   },
                                                   m_adEvent->GetAdBtnEventName());
    // No video was started, so clicks are given back here instead of in WatchAdRV.
    if (!requested) {
        SetCanClick(true);
    }
}

// A result other than Rewarded grants nothing and leaves the offer open to another click.
void AdPopup::WatchAdRV(RewardedVideoEvent adEvent) {
    if (adEvent == RewardedVideoEvent::Rewarded) {
        RewardedBehaviour();
    }
    SetCanClick(true);
}

void AdPopup::OnClickFreeRVBtn() {
    if (!CanClick() || m_adEvent == nullptr) {
        return;
    }
    const std::string name = m_adEvent->GetAdBtnEventName();
    AnalyticsManager::SendEvent("Fake_RV", {{"RV_Name", name}}, false);
    // The claim is recorded before the reward is given.
    ApplicationManager::datas().AddFreeRV(name);
    RewardedBehaviour();
}

void AdPopup::OnClickInterBtn() {
    if (!CanClick() || m_adEvent == nullptr) {
        return;
    }
    SetCanClick(false);
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    // After a shown interstitial clicks stay blocked; Init allows them again for the next offer.
    if (scene == nullptr || !scene->ShowInterstitial(m_adEvent->GetAdBtnEventName())) {
        SetCanClick(true);
    }
    // Granted whether or not an interstitial could be shown.
    InterstitialBehaviour();
}

void AdPopup::OnClickNoThanksBtn() {
    if (!CanClick() || m_adEvent == nullptr) {
        return;
    }
    SetCanClick(false);
    NoThanksBehaviour();
}

void AdPopup::RewardedBehaviour() {
    // The event may have gone while the video played; the popup then closes without granting
    // anything.
    if (IAdEvent* a = m_adEvent) {
        a->RewardedBehaviour();
    }
    Close(0.0f, false);
}

void AdPopup::InterstitialBehaviour() {
    if (IAdEvent* a = m_adEvent) {
        a->InterstitialBehaviour();
    }
    Close(0.0f, false);
}

void AdPopup::NoThanksBehaviour() {
    if (IAdEvent* a = m_adEvent) {
        a->NoThanksBehaviour();
    }
    Close(0.0f, false);
}

Engine::Routine AdPopup::ShowPopupCR(float delay, bool instant) {
    // Gone for the whole show, until a rewarded offer may be refused.
    if (UI::PushButton* no = m_noThanksBtn.Get()) {
        no->GetGameObject().SetActive(false);
        no->Fade(0.0f, 0.0f);
    }
    co_await FadeGroupCR(m_fadeTween, m_canvasGroup, true, delay, instant);
    co_await Engine::WaitRealtime{NoThanksDelay};
    // The handle is read again because the button may have been destroyed during the waits.
    // Interstitial and free offers keep the refuse button hidden.
    UI::PushButton* no = m_noThanksBtn.Get();
    if (no != nullptr && m_isRewardedVideoAdPopup && !m_isFreeRVAdPopup) {
        no->GetGameObject().SetActive(true);
        no->Fade(1.0f, 0.5f);
    }
}

Engine::Routine AdPopup::HidePopupCR(float delay, bool instant) {
    return FadeGroupCR(m_fadeTween, m_canvasGroup, false, delay, instant);
}

void AdPopup::OnEnable() {
    UI::AClosablePopup::OnEnable();
    if (MainSceneUIManager* ui = MainUI()) {
        ui->HideGameUI();
    }
    onAdPopupOpened.Raise();
}

void AdPopup::OnDisable() {
    UI::AClosablePopup::OnDisable();
    if (MainSceneUIManager* ui = MainUI()) {
        ui->ShowGameUI();
    }
    onAdPopupClosed.Raise();
}

} // namespace Tovel
