/*
 * Presents an interaction event as a popup with a default button, custom content or both. Init
 * stores the event and picks the buttons; a click reaches Interact directly or after a rewarded
 * video, and Interact runs the event's action, then closes the popup or sets its buttons up again.
 * The event is borrowed, not owned, so Forget has to be called before it goes away. The can-click
 * flags hold back further clicks while a video is pending, and the video callbacks hold handles
 * because they may outlive the popup or its content.
 */
#include "game/screens/interact_popup.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/analytics/analytics_manager.h"
#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/data/game_datas.h"
#include "game/world/choice_interact_behaviour.h"
#include "game/world/interact_behaviour.h"

#include <algorithm>

namespace Tovel {

namespace {

// Asks for a rewarded video; false when it was refused.
bool RequestRewardedVideo(std::function<void(RewardedVideoEvent)> callback,
                          const std::string& placement) {
    ASceneManager* scene = ApplicationManager::currentSceneManager();
    return scene != nullptr && scene->ShowRewardedVideo(std::move(callback), placement);
}

} // namespace

void InteractUI::Init(IInteractEvent& interactEvent, InteractPopup& popup) {
    m_interactEvent = &interactEvent;
    m_popup = &popup;
}

void InteractChoiceUI::Awake() {
    for (int i = 0; i < 3; ++i) {
        if (UI::PushButton* button = m_optionButtonList[i].Get()) {
            m_clicks += button->onClick.Connect([this, i] { OnOptionClicked(i); });
        }
    }
}

void InteractChoiceUI::OnDestroy() {
    m_clicks.Clear();
}

void InteractChoiceUI::Init(IInteractEvent& interactEvent, InteractPopup& popup) {
    InteractUI::Init(interactEvent, popup);
    // Any other kind of event gives null here. The buttons are then left as they are, and
    // OnOptionClicked ignores every click.
    m_choiceInteractEvent = dynamic_cast<ChoiceInteractEvent*>(&interactEvent);
    CanClick = true;
    if (m_choiceInteractEvent == nullptr) {
        return;
    }
    const ChoiceInteractEvent& e = *m_choiceInteractEvent;
    const std::array<const std::string*, 3> names{&e.firstOptionName, &e.secondOptionName,
                                                  &e.thirdOptionName};
    const std::array<const Engine::Sprite*, 3> sprites{&e.firstOptionSprite, &e.secondOptionSprite,
                                                       &e.thirdOptionSprite};
    for (std::size_t i = 0; i < 3; ++i) {
        if (UI::PushButton* button = m_optionButtonList[i].Get()) {
            // A giver with two options leaves the third button out.
            button->GetGameObject().SetActive(!names[i]->empty());
            button->SetTitleText(*names[i]);
            button->SetTitleIcon(*sprites[i]);
        }
    }
}

void InteractChoiceUI::OnOptionClicked(int btnIndex) {
    if (!CanClick || m_choiceInteractEvent == nullptr) {
        return;
    }
    // Cleared before the choice is handled, so a quick second tap cannot take another option.
    // Options 1 and 2 leave it cleared until the next Init; option 0 gets it back when the video
    // is refused or ends.
    CanClick = false;
    if (btnIndex == 0) {
        OnClickRVBtn(0);
        return;
    }
    m_choiceInteractEvent->OnOptionClicked(btnIndex);
    if (InteractPopup* popup = m_popup.Get()) {
        popup->Close(0.0f, false);
    }
}

void InteractChoiceUI::OnClickRVBtn(int) {
    CanClick = false;
    const Engine::Handle<InteractChoiceUI> self(this);
    // A refused request enables the buttons again right here. An accepted one leaves that to
    // WatchAdRV, which does it whatever the result.
    if (!RequestRewardedVideo(
            [self](RewardedVideoEvent result) {
                if (InteractChoiceUI* ui = self.Get()) {
                    ui->WatchAdRV(result);
                }
            },
            m_choiceInteractEvent->GetInteractBtnEventName())) {
        CanClick = true;
    }
}

void InteractChoiceUI::WatchAdRV(RewardedVideoEvent adEvent) {
    // Only a full reward takes the option. After any other result the popup stays open, and the
    // player can retry the video or choose a free option.
    if (adEvent == RewardedVideoEvent::Rewarded && m_choiceInteractEvent != nullptr) {
        m_choiceInteractEvent->OnOptionClicked(0);
        if (InteractPopup* popup = m_popup.Get()) {
            popup->Close(0.0f, false);
        }
    }
    CanClick = true;
}

void InteractPopup::Awake() {
    UI::AClosablePopup::Awake();
    if (UI::PushButton* b = m_normalBtn.Get()) {
        m_clicks += b->onClick.Connect([this] { OnClickNormalBtn(); });
    }
    if (UI::PushButton* b = m_rewardedBtn.Get()) {
        m_clicks += b->onClick.Connect([this] { OnClickRVBtn(); });
    }
    if (UI::PushButton* b = m_fakeRvBtn.Get()) {
        m_clicks += b->onClick.Connect([this] { OnClickFreeRVBtn(); });
    }
}

void InteractPopup::OnDestroy() {
    m_clicks.Clear();
    m_fadeTween.Kill();
}

bool InteractPopup::IsClosable() const {
    // With no event set, the popup counts as not closable.
    return m_interactEvent != nullptr && m_interactEvent->IsClosable();
}

void InteractPopup::Init(IInteractEvent& interactEvent) {
    SetCanClick(true);
    SetInteractEvent(interactEvent);
}

void InteractPopup::Refresh(IInteractEvent& interactEvent) {
    // Init would rebuild the custom content and allow clicks again, even in the middle of a video,
    // so a repeated call with the same event must change nothing.
    if (&interactEvent != m_interactEvent) {
        Init(interactEvent);
    }
}

void InteractPopup::SetInteractEvent(IInteractEvent& e) {
    m_interactEvent = &e;
    if (e.UseInteractDefaultBtn()) {
        for (const auto* button : {&m_normalBtn, &m_rewardedBtn, &m_fakeRvBtn}) {
            if (UI::PushButton* b = button->Get()) {
                b->SetTitleIcon(e.GetSpriteIcon());
                b->SetTitleIconOutline(e.GetSpriteIconOutline());
            }
        }
    }
    if (UI::PushButton* close = closeButton()) {
        close->GetGameObject().SetActive(e.IsClosable());
    }
    // Done even when the new event has no custom content, so that nothing bound to the previous
    // event stays on screen.
    DestroyCustomUI();
    if (e.UseCustomUI()) {
        if (const Engine::Template custom = e.GetInteractCustomUI()) {
            Engine::GameObject& object =
                GetEngine().Instantiate(custom, m_interactUIContainer.Get());
            if (InteractUI* ui = object.GetComponent<InteractUI>()) {
                m_interactUI = ui;
                ui->Init(e, *this);
            }
        }
    }
    SetIsRewardedVideoInteractPopup(e.NeedsRewardedToInteract());
}

void InteractPopup::SetIsRewardedVideoInteractPopup(bool rewarded) {
    m_isRewardedVideoInteractPopup = rewarded;
    if (m_interactEvent == nullptr) {
        return;
    }
    const IInteractEvent& e = *m_interactEvent;
    // The free video lasts until the event's button name is recorded as used. For a rewarded event
    // with the free system on, m_fakeRvBtn shows at first and m_rewardedBtn once the name is
    // recorded; the two never show together.
    m_isFreeRVInteractPopup =
        rewarded && e.UseFreeRVSystem() &&
        !ApplicationManager::datas().IsFreeRVUsed(e.GetInteractBtnEventName());
    const bool defaultBtn = e.UseInteractDefaultBtn();
    UI::SetShown(m_rewardedBtn, rewarded && !m_isFreeRVInteractPopup && defaultBtn);
    UI::SetShown(m_fakeRvBtn, m_isFreeRVInteractPopup && defaultBtn);
    UI::SetShown(m_normalBtn, !rewarded && defaultBtn);
}

void InteractPopup::Forget(const IInteractEvent& interactEvent) {
    if (m_interactEvent != &interactEvent) {
        return;
    }
    // Cleared before closing, so a click or a video result that still arrives finds no event and
    // triggers no action.
    m_interactEvent = nullptr;
    DestroyCustomUI();
    if (GetGameObject().IsActiveSelf()) {
        Close(0.0f, true);
    }
}

void InteractPopup::OnClickNormalBtn() {
    if (!CanClick() || m_interactEvent == nullptr) {
        return;
    }
    SetCanClick(false);
    // Sent before Interact, because the action may drop the event that supplies the name.
    AnalyticsManager::SendEvent(
        "Interact", {{"Interact_Name", m_interactEvent->GetInteractBtnEventName()}}, false);
    Interact();
}

void InteractPopup::OnClickRVBtn() {
    if (!CanClick() || m_interactEvent == nullptr) {
        return;
    }
    SetCanClick(false);
    const Engine::Handle<InteractPopup> self(this);
    if (!RequestRewardedVideo(
            [self](RewardedVideoEvent result) {
                if (InteractPopup* popup = self.Get()) {
                    popup->WatchAdRV(result);
                }
            },
            m_interactEvent->GetInteractBtnEventName())) {
        SetCanClick(true);
    }
}

void InteractPopup::WatchAdRV(RewardedVideoEvent adEvent) {
    if (adEvent == RewardedVideoEvent::Rewarded && m_interactEvent != nullptr) {
        Interact();
    }
    SetCanClick(true);
}

void InteractPopup::OnClickFreeRVBtn() {
    if (!CanClick() || m_interactEvent == nullptr) {
        return;
    }
    const std::string name = m_interactEvent->GetInteractBtnEventName();
    AnalyticsManager::SendEvent("Fake_RV", {{"RV_Name", name}}, false);
    // Recorded before Interact, so if the popup stays open its buttons are chosen with the free
    // video already spent. When the event does not validate automatically, this click records
    // nothing.
    if (m_interactEvent->AutoValidFreeRewarded() &&
        !ApplicationManager::datas().IsFreeRVUsed(name)) {
        ApplicationManager::datas().AddFreeRV(name);
    }
    Interact();
}

void InteractPopup::Interact() {
    IInteractEvent* e = m_interactEvent;
    if (e == nullptr) {
        return;
    }
    // The action can reach back into this popup: Forget clears m_interactEvent and Init replaces
    // it. The local e is therefore only compared afterwards, and not used again unless the two
    // still match.
    e->InteractBehaviour();
    // The action may have sent the player elsewhere, and the spot with it.
    if (m_interactEvent != e) {
        return;
    }
    if (e->CloseOnInteract()) {
        Close(0.0f, false);
        return;
    }
    // The popup stays open for another go. The event is asked again because its action may have
    // changed whether a video is needed.
    SetIsRewardedVideoInteractPopup(e->NeedsRewardedToInteract());
    SetCanClick(true);
}

void InteractPopup::DestroyCustomUI() {
    if (InteractUI* ui = m_interactUI.Get()) {
        Engine::Destroy(ui->GetGameObject());
    }
    m_interactUI = nullptr;
}

Engine::Routine InteractPopup::ShowPopupCR(float delay, bool instant) {
    return FadeGroupCR(m_fadeTween, m_canvasGroup, true, delay, instant);
}

Engine::Routine InteractPopup::HidePopupCR(float delay, bool instant) {
    return FadeGroupCR(m_fadeTween, m_canvasGroup, false, delay, instant);
}

void InteractPopup::OnEnable() {
    UI::AClosablePopup::OnEnable();
    onInteractPopupOpened.Raise();
}

void InteractPopup::OnDisable() {
    UI::AClosablePopup::OnDisable();
    // Custom content is removed whichever way the popup gets disabled, and before listeners hear
    // that it closed.
    DestroyCustomUI();
    onInteractPopupClosed.Raise();
}

} // namespace Tovel
