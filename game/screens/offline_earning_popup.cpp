/*
 * Offers the offline earnings with a plain collect button and a rewarded-video button. SetValue
 * prepares the popup for an amount; a press then leads either straight to CloseSelf or to a video
 * request whose events arrive in OnCollectVideoEnd. Nothing here pays or doubles the amount:
 * m_coinGain keeps the base value, and the two flags tell how the popup ended.
 */
#include "game/screens/offline_earning_popup.h"

#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/audio/haptics.h"
#include "game/ui/a_ui_manager.h"
#include "game/util/math_helper.h"

namespace Tovel {

namespace {

std::string Amount(std::uint64_t value) {
    return MathHelper::ConvertToEngineeringNotation(value, 3, 3);
}

} // namespace

void OfflineEarningPopup::Start() {
    if (UI::PushButton* collect = m_collectCoinsButton.Get()) {
        m_clicks += collect->onClick.Connect([this] { OnCollectCoins(); });
    }
    if (UI::PushButton* doubled = m_collectCoinsRewardButton.Get()) {
        m_clicks += doubled->onClick.Connect([this] { OnCollectRewardedClick(); });
    }
}

void OfflineEarningPopup::OnDestroy() {
    m_clicks.Clear();
}

void OfflineEarningPopup::SetButtonsClickable(bool clickable) {
    for (const auto* button : {&m_collectCoinsButton, &m_collectCoinsRewardButton}) {
        if (UI::PushButton* live = button->Get()) {
            live->SetInteractable(clickable);
        }
    }
}

void OfflineEarningPopup::SetValue(std::uint64_t value) {
    // Both flags are cleared so that a reused popup doesn't report the outcome of its last
    // showing.
    m_hasCollectCoins = false;
    m_rewardedVideoRewarded = false;
    m_coinGain = value;
    if (Engine::Label* text = m_coinGainText.Get()) {
        text->SetText("$ " + Amount(value));
    }
    SetButtonsClickable(true);
    // Without ads there is no video to double it with.
    if (UI::PushButton* doubled = m_collectCoinsRewardButton.Get()) {
        doubled->GetGameObject().SetActive(ApplicationManager::isAdsEnabled());
    }
}

void OfflineEarningPopup::CloseSelf() {
    // The generic close action refuses this popup: it closes itself.
    if (UI::AUIManager* ui = UIManager(); ui != nullptr && ui->activePopup() == this) {
        ui->CloseActivePopup(true);
    } else {
        Close(0.0f, false);
    }
}

void OfflineEarningPopup::OnCollectCoins() {
    m_hasCollectCoins = true;
    // Blocked before closing, so a second tap while the popup goes away can't collect again or
    // start a video.
    SetButtonsClickable(false);
    Haptics::Library().Play(HapticType::MediumImpact);
    CloseSelf();
}

void OfflineEarningPopup::OnCollectRewardedClick() {
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    // Blocked before the request: an agent may report the video's end inside the call.
    SetButtonsClickable(false);
    m_rewardedVideoRewarded = false;
    const bool requested =
        scene != nullptr &&
        scene->ShowRewardedVideo(
            [self = Engine::Handle<OfflineEarningPopup>(this)](RewardedVideoEvent result) {
                if (OfflineEarningPopup* popup = self.Get()) {
                    popup->OnCollectVideoEnd(result);
                }
            },
            RewardedPlacement);
    if (!requested) {
        // No video to show: the player can still collect or try again.
        SetButtonsClickable(true);
    }
}

// Rewarded closes the popup at once and sets the flag, so a Closed that follows changes nothing. A
// Closed without a reward before it means the video was left early, and the buttons come back. If
// Rewarded arrives after Closed, it still closes the popup.
void OfflineEarningPopup::OnCollectVideoEnd(RewardedVideoEvent adEvent) {
    switch (adEvent) {
    case RewardedVideoEvent::Rewarded:
        m_rewardedVideoRewarded = true;
        CloseSelf();
        break;
    case RewardedVideoEvent::Failed:
        SetButtonsClickable(true);
        break;
    case RewardedVideoEvent::Closed:
        if (!m_rewardedVideoRewarded) {
            SetButtonsClickable(true);
        }
        break;
    }
}

void OfflineEarningNotificationPopup::SetPaid(std::uint64_t paid) {
    if (Engine::Label* text = m_messageText.Get()) {
        text->SetText("Your garden earned $ " + Amount(paid) + " while you were away");
    }
}

void OfflineEarningNotificationPopup::OnAcceptButtonPressed() {
    // The base handling comes first, while the popup is still open.
    UI::AConfirmPopup::OnAcceptButtonPressed();
    Close(0.0f, true);
}

} // namespace Tovel
