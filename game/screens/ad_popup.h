#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/ads/a_ad_event.h"
#include "game/ads/a_ads_agent.h"
#include "game/economy/currency.h"
#include "game/ui/a_closable_popup.h"
#include "game/ui/push_button.h"

namespace Tovel {

// The offer of a world ad: its text and reward, a button to take it (with a rewarded video, a
// free video the first time, or after an interstitial) and, a while after it opens, a button
// to refuse a rewarded offer.
class AdPopup final : public UI::AClosablePopup {
public:
    // Seconds after the popup has shown before a rewarded offer may be refused.
    static constexpr float NoThanksDelay = 3.5f;

    static inline Engine::Event<> onAdPopupOpened;
    static inline Engine::Event<> onAdPopupClosed;

    // ---- Authored ----
    Engine::Handle<Engine::CanvasGroup> m_canvasGroup;
    Engine::Handle<Engine::Label> m_descText;
    Engine::Handle<UI::PushButton> m_interBtn;
    Engine::Handle<UI::PushButton> m_rewardedBtn;
    Engine::Handle<UI::PushButton> m_fakeRvBtn;
    Engine::Handle<UI::PushButton> m_noThanksBtn;

    void Init(IAdEvent& adEvent);
    IAdEvent* AdEvent() const { return m_adEvent; }
    void SetAdEvent(IAdEvent& adEvent);
    const Currency& CurrencyRewarded() const { return m_currencyRewarded; }
    void SetCurrencyRewarded(const Currency& currency);
    bool IsRewardedVideoAdPopup() const { return m_isRewardedVideoAdPopup; }
    void SetIsRewardedVideoAdPopup(bool rewarded);
    bool HasCurrencyReward() const { return m_hasCurrencyReward; }
    void SetHasCurrencyReward(bool hasReward);
    bool isFreeRVAdPopup() const { return m_isFreeRVAdPopup; }
    // The event is going away with its offer: the popup lets it go.
    void Forget(const IAdEvent& adEvent);

    void OnClickNoThanksBtn();
    void OnClickInterBtn();
    void OnClickRVBtn();
    void OnClickFreeRVBtn();
    void WatchAdRV(RewardedVideoEvent adEvent);
    void RewardedBehaviour();
    void InterstitialBehaviour();
    void NoThanksBehaviour();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Engine::Routine ShowPopupCR(float delay, bool instant) override;
    Engine::Routine HidePopupCR(float delay, bool instant) override;

private:
    Engine::Tween m_fadeTween;
    Currency m_currencyRewarded;
    bool m_isFreeRVAdPopup = false;
    bool m_isRewardedVideoAdPopup = false;
    bool m_hasCurrencyReward = false;
    IAdEvent* m_adEvent = nullptr;
    Engine::ConnectionList m_clicks;
};

} // namespace Tovel
