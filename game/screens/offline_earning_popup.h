#pragma once

#include "engine/canvas/label.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/ads/a_ads_agent.h"
#include "game/ui/a_closable_popup.h"
#include "game/ui/a_confirm_popup.h"
#include "game/ui/push_button.h"

#include <cstdint>
#include <string_view>

namespace Tovel {

// What the garden earned while the player was away: collect it, or collect twice as much after
// a rewarded video. Only its buttons close it; its owner pays when it has closed.
class OfflineEarningPopup final : public UI::AClosablePopup {
public:
    static constexpr std::string_view RewardedPlacement =
        "RV_OfflineEarningPopup_DoubleOfflineEarnings";

    // ---- Authored ----
    Engine::Handle<Engine::Label> m_coinGainText;
    Engine::Handle<UI::PushButton> m_collectCoinsButton;
    Engine::Handle<UI::PushButton> m_collectCoinsRewardButton;

    bool IsClosable() const override { return false; }

    void SetValue(std::uint64_t value);
    void OnCollectCoins();
    void OnCollectRewardedClick();
    void OnCollectVideoEnd(RewardedVideoEvent adEvent);
    void DisableCollectButtons() { SetButtonsClickable(false); }

    std::uint64_t coinGain() const { return m_coinGain; }
    bool hasCollectCoins() const { return m_hasCollectCoins; }
    bool rewardedVideoRewarded() const { return m_rewardedVideoRewarded; }

    void Start() override;
    void OnDestroy() override;

private:
    void SetButtonsClickable(bool clickable);
    void CloseSelf();

    std::uint64_t m_coinGain = 0;
    bool m_rewardedVideoRewarded = false;
    bool m_hasCollectCoins = false;
    Engine::ConnectionList m_clicks;
};

// Tells what the time away paid; accepting closes it at once.
class OfflineEarningNotificationPopup final : public UI::AConfirmPopup {
public:
    Engine::Handle<Engine::Label> m_messageText;

    void SetPaid(std::uint64_t paid);

protected:
    void OnAcceptButtonPressed() override;
};

} // namespace Tovel
